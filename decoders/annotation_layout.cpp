// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotation_layout.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// A column with more annotations than this is a mark without looking at
// each of them.
constexpr uint32_t kLookAtMost = 4;

int Clamp(double px, int width) { return int(std::clamp(std::floor(px), 0.0, double(width - 1))); }

}  // namespace

const std::vector<PaneItem>& RowLayout::LayOut(const AnnotationRun& run, size_t row, double xMin, double span,
                                               int width) {
  items_.clear();
  if (width <= 0 || span <= 0 || row >= run.RowCount()) return items_;
  const double w = span / width;  // samples per column
  // Column c holds the samples the plot draws in pixel column c.
  run.Summarize(row, xMin, w, width, columns_);
  long lastBox = -1;
  auto mark = [&](int c, const ColumnSummary& s) {
    if (!items_.empty() && items_.back().Mark && items_.back().X1 + 1 >= c) {
      items_.back().X1 = c;
      items_.back().Count += s.Count;
      return;
    }
    items_.push_back({c, c, true, s.First, s.Count});
  };
  for (int c = 0; c < width; ++c) {
    const ColumnSummary& s = columns_[size_t(c)];
    if (s.Count == 0) continue;
    if (s.Count > kLookAtMost) {
      mark(c, s);
      continue;
    }
    bool narrow = false;
    for (uint32_t k = s.First; k <= s.Last; ++k) {
      const uint32_t first = run.FirstSample(row, k), last = run.LastSample(row, k);
      if (double(last - first) < w) {
        // Inside this column? (a candidate may end before it)
        const double px = PaneX(last, xMin, span, width);
        if (px >= c) narrow = true;
        continue;
      }
      if (long(k) <= lastBox) continue;
      const double x0 = PaneX(first, xMin, span, width), x1 = PaneX(last, xMin, span, width);
      if (x1 < 0 || x0 >= width) continue;
      items_.push_back({Clamp(x0, width), Clamp(x1, width), false, k, 1});
      lastBox = long(k);
    }
    if (narrow) mark(c, s);
  }
  return items_;
}

long AnnotationAtPixel(const AnnotationRun& run, size_t row, double xMin, double span, int width, int px) {
  if (width <= 0 || span <= 0 || row >= run.RowCount()) return -1;
  const double w = span / width;
  // The samples of the pixel, one more pixel either side for thin items.
  const double a = xMin + (px - 1) * w, b = xMin + (px + 2) * w;
  const auto lo = uint32_t(std::clamp(std::ceil(a), 0.0, double(UINT32_MAX)));
  const auto hi = uint32_t(std::clamp(std::floor(b), 0.0, double(UINT32_MAX)));
  if (b < 0 || hi < lo) return -1;
  const double centre = xMin + (px + 0.5) * w;
  long best = -1;
  double bestDistance = 0;
  run.ForEachOverlapping(row, lo, hi, [&](size_t k) {
    const double first = run.FirstSample(row, k), last = run.LastSample(row, k);
    const double d = centre < first ? first - centre : centre > last ? centre - last : 0;
    if (best < 0 || d < bestDistance) {
      best = long(k);
      bestDistance = d;
    }
  });
  return best;
}

}  // namespace zv
