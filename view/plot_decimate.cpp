#include "view/plot_decimate.h"

#include "view/column_sink.h"

#include <algorithm>
#include <cmath>

namespace zv {

using detail::ColumnSink;
using detail::Mapper;

int PlotView::Column(double x) const { return Mapper(*this).Column(x); }
int PlotView::Row(double y) const { return Mapper(*this).Row(y); }

void DecimateChannel(const PlotChannel& c, const PlotView& view, std::vector<PixelLine>& out, UseBlocks useBlocks) {
  if (const SampleLine* line = c.Samples()) return DecimateSampleLine(*line, view, out);
  const std::vector<PlotPoint>& pts = c.Points();
  const std::vector<PlotBlock>& blocks = c.Blocks();
  const size_t n = pts.size();
  if (!view.Valid() || n == 0) return;
  const Mapper v(view);
  const double x0 = view.XMin;
  const double x1 = view.XMin + view.XSpan;
  const auto inside = [&](double x) { return x >= x0 && x <= x1; };
  const auto frac = [&](double x) { return (x - x0) * v.kx; };
  constexpr size_t B = PlotChannel::kBlockPoints;
  constexpr double kSubColumn = 0.25;

  ColumnSink sink(v, out);
  // active: the previous point lies in the range and is the stroke's last point.
  bool active = inside(pts[0].x);
  if (active) sink.Start(v.Column(pts[0].x), pts[0].y);

  size_t i = 1;
  while (i < n) {
    if (i % B == 0 && useBlocks == UseBlocks::Yes) {
      const PlotBlock& b = blocks[i / B];
      const size_t last = std::min(i + B, n) - 1;
      if (active && b.MinX >= x0 && b.MaxX <= x1) {
        const double f0 = frac(b.MinX), f1 = frac(b.MaxX);
        if (sink.InColumn(f0) && sink.InColumn(f1)) {
          // The whole block lies in the current column.
          sink.Fold(b.MinY, b.MaxY, b.LastY, last - i + 1);
          i = last + 1;
          continue;
        }
        // A block inside another column, or one narrower than a quarter of
        // a column (drawn in the column of its smallest X, so no point moves
        // by more than that): its first point, then only its bounds.
        const int col = v.Column(b.MinX);
        if (f1 - f0 < kSubColumn || col == v.Column(b.MaxX)) {
          if (col == sink.Col()) {
            sink.Fold(b.MinY, b.MaxY, b.LastY, last - i + 1);
          } else {
            sink.Feed(col, b.FirstY);
            sink.Fold(b.MinY, b.MaxY, b.LastY, last - i);
          }
          i = last + 1;
          continue;
        }
      } else if (!active) {
        // A block wholly on one side of the range, together with the point
        // before it, draws nothing.
        const double px = pts[i - 1].x;
        if (std::max(b.MaxX, px) < x0 || std::min(b.MinX, px) > x1) {
          i = last + 1;
          continue;
        }
      }
    }
    const PlotPoint& q = pts[i];
    if (active && q.x <= x1 && q.x >= x0) {
      const double f = frac(q.x);
      if (sink.InColumn(f))
        sink.Add(q.y);
      else
        sink.Feed(v.Column(q.x), q.y);
      ++i;
      continue;
    }
    // The segment leaves or enters the range: cut it at the edges.
    const PlotPoint& p = pts[i - 1];
    const double dx = q.x - p.x;
    double t0 = 0, t1 = 1;
    bool visible = true;
    if (dx == 0) {
      visible = inside(p.x);
    } else {
      double ta = (x0 - p.x) / dx, tb = (x1 - p.x) / dx;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(0.0, ta);
      t1 = std::min(1.0, tb);
      visible = t0 <= t1;
    }
    ++i;
    if (!visible) {
      sink.End();
      active = false;
      continue;
    }
    const auto at = [&](double t) {
      return t <= 0 ? p : t >= 1 ? q : PlotPoint{p.x + t * dx, p.y + t * (q.y - p.y)};
    };
    if (t0 > 0 || !active) {
      const PlotPoint a = at(t0);
      sink.Start(v.Column(a.x), a.y);
    }
    const PlotPoint e = at(t1);
    sink.Feed(v.Column(e.x), e.y);
    active = t1 >= 1;
    if (!active) sink.End();
  }
  sink.End();
}

}  // namespace zv
