// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/plot_decimate.h"

#include "view/column_sink.h"

#include <algorithm>
#include <cmath>

namespace zv {

using detail::ColumnSink;
using detail::Mapper;

int PlotView::Column(double x) const { return Mapper(*this).Column(x); }
int PlotView::Row(double y) const { return Mapper(*this).Row(y); }

namespace {

// The walk over a channel's points, column by column of the view.
class PointWalk {
 public:
  PointWalk(const PlotChannel& c, const PlotView& view, std::vector<PixelLine>& out)
      : pts_(c.Points()), blocks_(c.Blocks()), v_(view), x0_(view.XMin), x1_(view.XMin + view.XSpan), sink_(v_, out) {
    active_ = Inside(pts_[0].x);
    if (active_) sink_.Start(v_.Column(pts_[0].x), pts_[0].y);
  }

  void Run(UseBlocks useBlocks) {
    constexpr size_t B = PlotChannel::kBlockPoints;
    const size_t n = pts_.size();
    size_t i = 1;
    while (i < n) {
      if (i % B == 0 && useBlocks == UseBlocks::Yes && Block(i)) continue;
      const PlotPoint& q = pts_[i];
      if (active_ && q.x <= x1_ && q.x >= x0_) {
        if (sink_.InColumn(Frac(q.x))) sink_.Add(q.y);
        else sink_.Feed(v_.Column(q.x), q.y);
      } else {
        Segment(pts_[i - 1], q);
      }
      ++i;
    }
    sink_.End();
  }

 private:
  bool Inside(double x) const { return x >= x0_ && x <= x1_; }
  double Frac(double x) const { return (x - x0_) * v_.kx; }

  // The block of points from i (i a multiple of the block size) by its
  // bounds alone, when they tell enough; i is then past the block.
  bool Block(size_t& i) {
    constexpr double kSubColumn = 0.25;
    const PlotBlock& b = blocks_[i / PlotChannel::kBlockPoints];
    const size_t last = std::min(i + PlotChannel::kBlockPoints, pts_.size()) - 1;
    if (active_ && b.MinX >= x0_ && b.MaxX <= x1_) {
      const double f0 = Frac(b.MinX), f1 = Frac(b.MaxX);
      if (sink_.InColumn(f0) && sink_.InColumn(f1)) {
        // The whole block lies in the current column.
        sink_.Fold(b.MinY, b.MaxY, b.LastY, last - i + 1);
        i = last + 1;
        return true;
      }
      // A block inside another column, or one narrower than a quarter of a
      // column (drawn in the column of its smallest X, so no point moves by
      // more than that): its first point, then only its bounds.
      const int col = v_.Column(b.MinX);
      if (f1 - f0 < kSubColumn || col == v_.Column(b.MaxX)) {
        if (col == sink_.Col()) {
          sink_.Fold(b.MinY, b.MaxY, b.LastY, last - i + 1);
        } else {
          sink_.Feed(col, b.FirstY);
          sink_.Fold(b.MinY, b.MaxY, b.LastY, last - i);
        }
        i = last + 1;
        return true;
      }
    } else if (!active_) {
      // A block wholly on one side of the range, together with the point
      // before it, draws nothing.
      const double px = pts_[i - 1].x;
      if (std::max(b.MaxX, px) < x0_ || std::min(b.MinX, px) > x1_) {
        i = last + 1;
        return true;
      }
    }
    return false;
  }

  // The segment p-q that leaves or enters the range: cut at the edges.
  void Segment(const PlotPoint& p, const PlotPoint& q) {
    const double dx = q.x - p.x;
    double t0 = 0, t1 = 1;
    bool visible = true;
    if (dx == 0) {
      visible = Inside(p.x);
    } else {
      double ta = (x0_ - p.x) / dx, tb = (x1_ - p.x) / dx;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(0.0, ta);
      t1 = std::min(1.0, tb);
      visible = t0 <= t1;
    }
    if (!visible) {
      sink_.End();
      active_ = false;
      return;
    }
    const auto at = [&](double t) { return t <= 0 ? p : t >= 1 ? q : PlotPoint{p.x + t * dx, p.y + t * (q.y - p.y)}; };
    if (t0 > 0 || !active_) {
      const PlotPoint a = at(t0);
      sink_.Start(v_.Column(a.x), a.y);
    }
    const PlotPoint e = at(t1);
    sink_.Feed(v_.Column(e.x), e.y);
    active_ = t1 >= 1;
    if (!active_) sink_.End();
  }

  const std::vector<PlotPoint>& pts_;
  const std::vector<PlotBlock>& blocks_;
  const Mapper v_;
  const double x0_, x1_;
  ColumnSink sink_;
  // The previous point lies in the range and is the stroke's last point.
  bool active_ = false;
};

}  // namespace

void DecimateChannel(const PlotChannel& c, const PlotView& view, std::vector<PixelLine>& out, UseBlocks useBlocks) {
  if (const SampleLine* line = c.Samples()) return DecimateSampleLine(*line, view, out);
  if (!view.Valid() || c.Points().empty()) return;
  PointWalk(c, view, out).Run(useBlocks);
}

}  // namespace zv
