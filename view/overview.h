// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The overview strip's plain side: the whole capture in the strip's width.
// Each plot row gets a line of activity, where its channels change, from the
// store's summaries (a column costs a few look-ups whatever the samples in
// it: a billion-sample capture draws as fast as a short one); the view's
// window is a frame that a press takes hold of: its edges resize it (zoom),
// its inside moves it, and a click centres the view there.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/capture.h"

namespace zv {

struct MainForm;

// Samples against strip pixels: x 0 .. Width is sample 0 .. Length.
struct OverviewScale {
  SamplePos Length = 1;
  int Width = 1;
  double XOf(SamplePos s) const { return double(s) * Width / double(Length); }
  SamplePos SampleAt(double x) const;  // clamped to 0 .. Length - 1
};

// Per column the channels changing in each of its kQuarters quarters (the edges at
// samples k with start <= k < end of the quarter).
struct OverviewActivity {
  static constexpr int kQuarters = 4;
  int Width = 0;
  std::vector<std::array<uint16_t, kQuarters>> Columns;
  // How busy a row of channels (mask) is in column x: in how many of its
  // quarters one of them changes, 0 .. kQuarters.
  int Level(int x, uint16_t mask) const;
};

OverviewActivity ActivityOf(const Capture& c, int width);

enum class OverviewGrip : uint8_t { Outside, Inside, LeftEdge, RightEdge };

// What a press at x takes hold of in the frame of the window [start, end):
// within kEdgePixels of an edge, that edge; else the inside or the outside.
inline constexpr double kEdgePixels = 4;
OverviewGrip GripAt(const OverviewScale& s, SamplePos start, SamplePos end, double x);

// A press on the strip held: the window as it was and where it was taken.
struct OverviewDrag {
  OverviewGrip Grip = OverviewGrip::Outside;
  double PressX = 0;
  SamplePos Start = 0, End = 0;
};
// The window a drag to x makes of it: moved (the inside), or one edge moved
// (never closer than kMinSpan samples to the other), within the capture.
inline constexpr SamplePos kMinSpan = 16;
std::pair<SamplePos, SamplePos> DragTo(const OverviewScale& s, const OverviewDrag& d, double x);

// Shows samples [start, end) of the capture, as the zoom and scroll do.
void ShowWindow(MainForm& f, SamplePos start, SamplePos end);

}  // namespace zv
