// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Geometry of the plot widget: where the data view sits inside the widget,
// where the scale labels and grid lines of an axis go, and where an
// annotation's text is anchored. Plain arithmetic, shared by the widget's
// painter and the tests.
#include <string>
#include <vector>

#include "model/plot_model.h"
#include "view/plot_decimate.h"

namespace zv {

struct PlotRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const PlotRect&) const = default;
};

// Fixed margins around the data view, in pixels; the bottom margin holds
// the X scale labels.
struct PlotMargins {
  static constexpr int kLeft = 24;
  static constexpr int kTop = 8;
  static constexpr int kRight = 24;
  static constexpr int kBottom = 50;
};

// The data view of a widget of the given size (never negative in size).
PlotRect DataViewRect(int widgetWidth, int widgetHeight);

// One major tick of an axis: its value, its pixel position along the data
// view (0 = left edge for X, 0 = top edge for Y) and its scale label.
struct PlotTick {
  double Value;
  int Pixel;
  std::string Label;
};

// Major ticks at the multiples of a 1, 2 or 5 x 10^k step that lie within
// [min, min + span], the step chosen as the smallest that keeps neighbouring
// ticks at least minGap pixels apart over `pixels`. Labels are plain decimal
// numbers with as many decimals as the step needs ("8192", "2.5", "-40").
std::vector<PlotTick> MajorTicksX(const PlotView& v, int minGap);
std::vector<PlotTick> MajorTicksY(const PlotView& v, int minGap);

// The step MajorTicks* would choose for a span over a number of pixels.
double TickStep(double span, int pixels, int minGap);

// Data-view pixel at which an annotation's text is centred: X percent from
// the left edge, Y percent from the bottom edge.
struct PlotPixel {
  double X, Y;
};
PlotPixel AnnotationAnchor(const PlotAnnotation& a, int viewWidth, int viewHeight);

}  // namespace zv
