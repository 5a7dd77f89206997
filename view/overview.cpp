// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/overview.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "model/main_form.h"
#include "view/paint.h"
#include "view/status_display.h"

namespace zv {

SamplePos OverviewScale::SampleAt(double x) const {
  // With 1000 samples on 200 pixels, x = 50.5 gives 252.5 and so sample 252. At x = Width the
  // result is Length, which the clamp brings back to the last sample; Length must be at least 1.
  const double s = std::floor(x * double(Length) / Width);
  return SamplePos(std::clamp(s, 0.0, double(Length - 1)));
}

// The column is not checked here, so x must lie in 0 .. Width - 1.
int OverviewActivity::Level(int x, uint16_t mask) const {
  int n = 0;
  for (uint16_t quarter : Columns[size_t(x)]) n += (quarter & mask) != 0;
  return n;
}

OverviewActivity ActivityOf(const Capture& c, int width) {
  OverviewActivity a;
  a.Width = std::max(width, 0);
  a.Columns.assign(size_t(a.Width), {});
  const SamplePos n = c.Length();
  const SamplePos quarters = SamplePos(a.Width) * OverviewActivity::kQuarters;
  // Fewer than two samples hold no change, so the columns stay at zero; the test also keeps the
  // division by quarters valid.
  if (quarters == 0 || n < 2) return a;
  // Quarter boundaries on whole cells of the store where a quarter spans many
  // (its summaries then answer without a look at a sample).
  const SamplePos cell = n / quarters >= 4 * SampleStore::kCellSize ? SampleStore::kCellSize : 1;
  const auto boundary = [&](SamplePos i) {
    // The product of a long capture and a quarter's number can exceed 64 bits, so it is formed in
    // 128.
    const auto b = SamplePos((unsigned __int128)n * i / quarters);
    // The last boundary is n itself, not rounded down to a cell, so the tail of the capture is
    // counted.
    return i == quarters ? n : b / cell * cell;
  };
  SamplePos from = 0;
  for (SamplePos i = 0; i < quarters; ++i) {
    const SamplePos to = boundary(i + 1);
    // Changes at k of from <= k < to (sample 0 changes nothing).
    const SamplePos first = from == 0 ? 0 : from - 1;
    // ChangesIn leaves out its first sample and takes in its last, so the quarter 100 to 120 asks
    // for 99 to 119. The test of to avoids wrapping and skips empty quarters.
    if (to >= 1 && to - 1 > first)
      a.Columns[size_t(i / OverviewActivity::kQuarters)][size_t(i % OverviewActivity::kQuarters)] =
          c.ChangesIn(first, to - 1);
    from = to;
  }
  return a;
}

OverviewGrip GripAt(const OverviewScale& s, SamplePos start, SamplePos end, double x) {
  const double left = s.XOf(start), right = s.XOf(end);
  // A narrow frame is moved, not resized, from its middle.
  const double edge = std::min(kEdgePixels, (right - left) / 3);
  if (std::fabs(x - left) <= edge) return OverviewGrip::LeftEdge;
  if (std::fabs(x - right) <= edge) return OverviewGrip::RightEdge;
  // The extra pixel on each side lets a frame thinner than a pixel still be taken hold of.
  if (x > left - 1 && x < right + 1) return OverviewGrip::Inside;
  return OverviewGrip::Outside;
}

// Each result is worked out from the window at the press, not from the last drag step, so rounding
// does not add up during a drag.
std::pair<SamplePos, SamplePos> DragTo(const OverviewScale& s, const OverviewDrag& d, double x) {
  const auto n = int64_t(s.Length);
  const auto start = int64_t(d.Start), end = int64_t(d.End);
  const auto minSpan = std::min<int64_t>(int64_t(kMinSpan), n);
  const auto at = int64_t(std::llround(x * double(n) / s.Width));
  switch (d.Grip) {
    // The other edge stays fixed and limits this one: with the end at 500 in a long capture, the
    // start stops at 484.
    case OverviewGrip::LeftEdge: return {SamplePos(std::clamp<int64_t>(at, 0, end - minSpan)), d.End};
    case OverviewGrip::RightEdge: return {d.Start, SamplePos(std::clamp<int64_t>(at, start + minSpan, n))};
    default: {
      const auto delta = int64_t(std::llround((x - d.PressX) * double(n) / s.Width));
      const int64_t span = end - start;
      // Moving keeps the span, so the frame stops at either end of the capture instead of
      // shrinking.
      const int64_t moved = std::clamp<int64_t>(start + delta, 0, std::max<int64_t>(0, n - span));
      return {SamplePos(moved), SamplePos(moved + span)};
    }
  }
}

void ShowWindow(MainForm& f, SamplePos start, SamplePos end) {
  const auto words = int64_t(f.St.Cap->Held());
  const auto s = std::clamp<int64_t>(int64_t(start), 0, std::min<int64_t>(words - 1, int64_t(f.SbLogic.MaxSample)));
  const auto e = std::clamp<int64_t>(int64_t(end), s + 1, words);
  Paint(f, SamplePos(s), SamplePos(e));
  // The painting sets the scroll bar's range for the new span, so the position is set after it.
  f.SbLogic.SetPosition(f.View.ViewStart);
  f.PlotLogic.XAxis.SetMinSpan(double(f.View.ViewStart), double(f.View.ViewEnd) - double(f.View.ViewStart));
  StatusDisplay(f);
}

}  // namespace zv
