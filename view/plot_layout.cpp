// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zv {

// Computes the plot's inner rectangle, axis ticks and annotation anchors from plain numbers. For
// ticks, the step is chosen first from the pixel gap; its multiples inside the axis range then
// become values, pixels and labels. A view that is not Valid gets no ticks, and a widget smaller
// than its margins gets a data view of size zero.
PlotRect DataViewRect(int widgetWidth, int widgetHeight) {
  PlotRect r;
  r.Left = PlotMargins::kLeft;
  r.Top = PlotMargins::kTop;
  r.Width = std::max(0, widgetWidth - PlotMargins::kLeft - PlotMargins::kRight);
  r.Height = std::max(0, widgetHeight - PlotMargins::kTop - PlotMargins::kBottom);
  return r;
}

double TickStep(double span, int pixels, int minGap) {
  if (!(span > 0) || pixels <= 0) return 0;
  const double raw = span * std::max(1, minGap) / pixels;
  // Span 1000 over 800 pixels with a gap of 50 gives raw 62.5 and mag 10; 10, 20 and 50 fall
  // short, so the step is 100.
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * mag >= raw * (1 - 1e-9)) return m * mag;
  }
  return 10 * mag;
}

namespace {

std::string TickLabel(double value, double step) {
  // A step of 0.5 gives 0.301, rounded up to one decimal; the 1e-9 stops rounding noise from
  // adding another.
  const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  if (std::fabs(value) < step * 1e-6) value = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

template <class ToPixel>
std::vector<PlotTick> Ticks(double min, double span, int pixels, int minGap, ToPixel toPixel) {
  std::vector<PlotTick> ticks;
  const double step = TickStep(span, pixels, minGap);
  if (!(step > 0)) return ticks;
  const double max = min + span;
  const double first = std::ceil(min / step - 1e-9);
  const double last = std::floor(max / step + 1e-9);
  for (double k = first; k <= last && ticks.size() < 1000; k += 1) {
    const double value = k * step;
    // The tolerance on first and last can admit a value a hair outside the range, so it is clamped
    // before the pixel mapping.
    ticks.push_back({value, toPixel(std::clamp(value, min, max)), TickLabel(value, step)});
  }
  return ticks;
}

}  // namespace

std::vector<PlotTick> MajorTicksX(const PlotView& v, int minGap) {
  if (!v.Valid()) return {};
  return Ticks(v.XMin, v.XSpan, v.Width, minGap, [&](double x) { return v.Column(x); });
}

std::vector<PlotTick> MajorTicksY(const PlotView& v, int minGap) {
  if (!v.Valid()) return {};
  return Ticks(v.YMin, v.YSpan, v.Height, minGap, [&](double y) { return v.Row(y); });
}

PlotPixel AnnotationAnchor(const PlotAnnotation& a, int viewWidth, int viewHeight) {
  return {a.X / 100.0 * viewWidth, viewHeight - a.Y / 100.0 * viewHeight};
}

}  // namespace zv
