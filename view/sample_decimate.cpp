// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pixel lines of a channel row drawn from samples. The result is the one the
// point path (view/plot_decimate.cpp) gives for the points the line stands
// for, fed point by point: the same strokes go through the same column sink,
// but a column is settled from the trace's block summary (does the bit change
// anywhere in the column, and at which level does it leave it) instead of
// from its edges one by one. So the cost follows the pixel columns, not the
// edges, and nothing per edge is stored.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "view/column_sink.h"
#include "view/plot_decimate.h"

namespace zv {

namespace {

using detail::ColumnSink;
using detail::Mapper;

// The first whole sample that falls into column c (c >= 1) or a later one,
// by the very mapping the sink uses.
int64_t FirstSampleOf(const Mapper& m, int c) {
  int64_t s = int64_t(std::ceil(m.x0 + c / m.kx));
  while (m.Column(double(s - 1)) >= c) --s;
  while (m.Column(double(s)) < c) ++s;
  return s;
}

// The columns of a trace in a view: for each column that holds samples
// where an edge may be drawn, its samples [a, b) and the channels that
// change among the words of [a - 1, b) (an edge of that bit in the column). The same for every channel row of one
// paint, so it is worked out once for the first row and kept for the others.
struct ColumnRun {
  int col;
  uint64_t a, b;
  uint16_t changes;
};

struct TraceColumns {
  std::shared_ptr<const SampleTrace> trace;
  PlotView view;
  std::vector<ColumnRun> runs;
  int64_t first = 0, last = -1;

  bool Matches(const SampleTrace* t, const PlotView& v) const {
    return trace.get() == t && view.XMin == v.XMin && view.XSpan == v.XSpan && view.Width == v.Width;
  }
};

const TraceColumns& ColumnsOf(const std::shared_ptr<const SampleTrace>& trace, const PlotView& view, const Mapper& m,
                              int64_t first, int64_t last) {
  static thread_local TraceColumns cache;
  if (cache.Matches(trace.get(), view) && cache.first == first && cache.last == last) return cache;
  cache.trace = trace;
  cache.view = view;
  cache.first = first;
  cache.last = last;
  cache.runs.clear();
  if (first <= last) {
    const int lastCol = m.Column(double(last));
    int64_t a = first;
    while (a <= last) {
      const int c = m.Column(double(a));
      const int64_t b = c >= lastCol ? last + 1 : std::min(last + 1, FirstSampleOf(m, c + 1));
      ColumnRun r{c, uint64_t(a), uint64_t(b), trace->ChangesIn(uint64_t(a) - 1, uint64_t(b))};
      cache.runs.push_back(r);
      a = b;
    }
  }
  return cache;
}

}  // namespace

void DecimateSampleLine(const SampleLine& l, const PlotView& view, std::vector<PixelLine>& out) {
  if (!view.Valid() || !l.Trace) return;
  const SampleTrace& t = *l.Trace;
  const Mapper m(view);
  const double x0 = view.XMin, x1 = view.XMin + view.XSpan;
  const int64_t start = t.Start(), end = t.End();
  if (!(double(start) <= x1 && double(end) >= x0)) return;

  ColumnSink sink(m, out);
  // The stroke enters at the line's start, or where it crosses the left edge
  // (at the level of the stretch that crosses it).
  int64_t first;  // first sample where an edge may be drawn
  int level;      // the running level
  if (double(start) >= x0) {
    level = l.Level(uint64_t(start));
    sink.Start(m.Column(double(start)), l.Y(level));
    first = start + 1;
  } else {
    first = int64_t(std::ceil(x0));
    level = l.Level(uint64_t(first - 1));
    sink.Start(m.Column(x0), l.Y(level));
  }

  // Edges at samples [first, last], column by column.
  const int64_t last = std::min<int64_t>(end, int64_t(std::floor(x1)));
  for (const ColumnRun& r : ColumnsOf(l.Trace, view, m, first, last).runs) {
    if ((r.changes & l.Mask) == 0) continue;
    const int exit = l.Level(r.b - 1);
    sink.Feed(r.col, l.Y(level));  // the first edge starts at the level before it
    sink.Fold(l.Y(0), l.Y(1), l.Y(exit), 1);
    level = exit;
  }

  if (double(end) <= x1) {
    // The closing point, unless an edge at End closed the line already.
    if (l.Level(uint64_t(end)) == l.Level(uint64_t(end - 1))) sink.Feed(m.Column(double(end)), l.Y(level));
  } else {
    // Cut at the right edge.
    sink.Feed(m.Column(x1), l.Y(l.Level(uint64_t(std::floor(x1)))));
  }
  sink.End();
}

}  // namespace zv
