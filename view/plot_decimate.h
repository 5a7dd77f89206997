// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Turns a line channel's points into the pixel lines a painter draws, at a
// cost bounded by the pixels rather than the points: the channel is clipped
// to the visible X range, and all points that fall into one pixel column are
// collapsed into one vertical line from their lowest to their highest pixel,
// plus the lines that join one column to the next (a join between
// neighbouring columns that lies wholly under both columns' vertical lines is
// left out).
//
// The channel's blocks (PlotChannel::Blocks) are used without reading their
// points when a block lies in one column, or when it is narrower than a
// quarter of a column: such a block is drawn in the column of its smallest
// X, so a point may land one column early by less than a quarter column.
// That keeps a window of 16 channels toggling at every sample cheap.
#include <cstdint>
#include <vector>

#include "model/plot_model.h"

namespace zv {

// The mapping of the axes onto a data view of Width x Height pixels.
// Column c covers X in [XMin + c * XSpan / Width, XMin + (c + 1) * XSpan / Width);
// a point exactly at the right edge (X = XMin + XSpan) falls into the last
// column, so a marker there stays visible. Row 0 is the top (Y = YMin + YSpan);
// a point at YMin falls into the last row. Y outside the axis maps to row -1
// (above) or Height (below), which the painter's clip removes.
struct PlotView {
  double XMin = 0;
  double XSpan = 1;
  double YMin = 0;
  double YSpan = 1;
  int Width = 0;
  int Height = 0;

  static PlotView Of(const PlotModel& m, int width, int height) {
    return {m.XAxis.Min, m.XAxis.Span, m.YAxis.Min, m.YAxis.Span, width, height};
  }
  bool Valid() const { return Width > 0 && Height > 0 && XSpan > 0 && YSpan > 0; }
  // Fractional pixel position of an axis value (no clamping).
  double PixelY(double y) const { return (YMin + YSpan - y) * (Height / YSpan); }
  int Column(double x) const;  // for X inside [XMin, XMin + XSpan]
  int Row(double y) const;
};

// One line in data-view pixels; x1 == x2 && y1 == y2 is a single pixel.
struct PixelLine {
  int x1, y1, x2, y2;
  bool operator==(const PixelLine&) const = default;
};

// Appends the lines that draw `c` in `view` to `out` (out is not cleared).
// Consecutive points are joined in the order they were added, whatever their
// X order; segments that leave the X range are cut at its edges.
// A line drawn from samples goes by DecimateSampleLine. With blocks off,
// every point is taken one by one: the exact picture that the block
// shortcuts approximate (for checks).
enum class UseBlocks : bool { No, Yes };
void DecimateChannel(const PlotChannel& c, const PlotView& view, std::vector<PixelLine>& out,
                     UseBlocks blocks = UseBlocks::Yes);

// The lines of a line drawn from samples: the lines DecimateChannel gives for
// the points it stands for (PlotChannel::LinePoints), at a cost bounded by the
// columns (and the trace's blocks within them), not by its edges.
void DecimateSampleLine(const SampleLine& line, const PlotView& view, std::vector<PixelLine>& out);

}  // namespace zv
