// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/plot_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv {

// Works out what the plot shows: the points a channel's line joins, where a marker line stands and
// which axis value lies under a pixel. A channel holds either stored points with their block
// bounds or a line over samples, and LinePoints gives both in the same form. SetMarker writes a
// vertical line whose x MarkerPos reads back through MinX.
double PlotChannel::MinX() const {
  if (samples_) return samples_->Trace->Start();
  if (blocks_.empty()) return 0;
  double m = blocks_.front().MinX;
  for (const auto& b : blocks_) m = std::min(m, b.MinX);
  return m;
}

std::vector<PlotPoint> PlotChannel::LinePoints() const {
  if (!samples_) return points_;
  const SampleLine& l = *samples_;
  const uint64_t start = l.Trace->Start(), end = l.Trace->End();
  std::vector<PlotPoint> out;
  int level = l.Level(start);
  out.push_back({double(start), l.Y(level)});
  for (uint64_t s = l.Trace->NextChange(start, l.Mask); s <= end; s = l.Trace->NextChange(s, l.Mask)) {
    const int now = l.Level(s);
    // Two points at the same x make the edge vertical: a rise at sample 5 adds (5, low), then (5,
    // high).
    out.push_back({double(s), l.Y(level)});
    out.push_back({double(s), l.Y(now)});
    level = now;
  }
  if (out.back().x != double(end)) out.push_back({double(end), l.Y(level)});
  return out;
}

void PlotChannel::ToPoints() {
  // Taken before Clear, which drops the sample line they are computed from; AddXY then finds
  // samples_ empty and does not call back here.
  const std::vector<PlotPoint> pts = LinePoints();
  Clear();
  for (const PlotPoint& p : pts) AddXY(p.x, p.y);
}

int PlotModel::AddAnnotation() {
  annotations_.push_back(PlotAnnotation{});
  return int(annotations_.size()) - 1;
}

void PlotModel::RemoveAnnotation(int index) {
  if (index < 0 || index >= int(annotations_.size())) throw std::out_of_range("annotation index");
  // Later annotations move down by one, so indices held for them must be adjusted.
  annotations_.erase(annotations_.begin() + index);
}

void PlotModel::SetMarker(int channel, double x) {
  auto& c = Channel.at(channel);
  c.Clear();
  c.AddXY(x, 0);
  c.AddXY(x, 32);
}

uint64_t PlotModel::MarkerPos(int channel) const {
  const double x = Channel.at(channel).MinX();
  if (!(x > 0)) return 0;                                 // empty, left of 0, or NaN
  if (x >= 9007199254740992.0) return 9007199254740992u;  // 2^53: every position below is exact
  return uint64_t(std::trunc(x));
}

double PlotModel::XAtPixel(double px, int viewWidth) const {
  if (viewWidth <= 0) return XAxis.Min;
  return XAxis.Min + px / viewWidth * XAxis.Span;
}

double PlotModel::YAtPixel(double py, int viewHeight) const {
  if (viewHeight <= 0) return YAxis.Min;
  // Pixel rows count downward, Y upward: with height 200, Min 0 and Span 32, py 50 gives 150 / 200
  // * 32 = 24.
  return YAxis.Min + (viewHeight - py) / viewHeight * YAxis.Span;
}

}  // namespace zv
