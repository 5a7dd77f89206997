#include "view/plot_decimate.h"

#include <algorithm>
#include <cmath>

namespace zv {

int PlotView::Column(double x) const {
  const double f = std::floor(PixelX(x));
  if (!(f >= 0)) return 0;  // also NaN
  if (f >= Width - 1) return Width - 1;
  return int(f);
}

int PlotView::Row(double y) const {
  if (y > YMin + YSpan) return -1;
  if (y < YMin) return Height;
  const double f = std::floor(PixelY(y));
  if (!(f >= 0)) return 0;
  if (f >= Height - 1) return Height - 1;
  return int(f);
}

namespace {

// Collects one stroke (an unbroken run of joined points) column by column.
class ColumnSink {
 public:
  explicit ColumnSink(std::vector<PixelLine>& out) : out_(out) {}

  void Start(int col, int row) {
    End();
    open_ = true;
    strokeLines_ = 0;
    Begin(col, row);
  }

  void Feed(int col, int row) {
    if (col == col_) {
      lo_ = std::min(lo_, row);
      hi_ = std::max(hi_, row);
      exit_ = row;
      ++count_;
      return;
    }
    if (lo_ < hi_) Emit({col_, lo_, col_, hi_});
    Connect(row, col);
    Begin(col, row);
  }

  // More points in the current column whose rows lie in [lo, hi], the last
  // one at row `exit`.
  void Fold(int lo, int hi, int exit, size_t count) {
    lo_ = std::min(lo_, lo);
    hi_ = std::max(hi_, hi);
    exit_ = exit;
    count_ += count;
  }

  void End() {
    if (!open_) return;
    open_ = false;
    if (lo_ < hi_)
      Emit({col_, lo_, col_, hi_});
    else if (count_ >= 2 && strokeLines_ == 0)
      Emit({col_, lo_, col_, lo_});  // a line shorter than a pixel
  }

 private:
  void Begin(int col, int row) {
    col_ = col;
    lo_ = hi_ = exit_ = row;
    count_ = 1;
  }

  // Joins the last point of the current column to the first of the next;
  // horizontal runs to the right are merged into one line.
  void Connect(int row, int col) {
    if (row == exit_ && col > col_ && lastFlat_ >= 0) {
      PixelLine& l = out_[lastFlat_];
      if (l.y1 == row && l.y2 == row && l.x2 == col_) {
        l.x2 = col;
        return;
      }
    }
    Emit({col_, exit_, col, row});
    if (row == exit_ && col > col_) lastFlat_ = ptrdiff_t(out_.size()) - 1;
  }

  void Emit(const PixelLine& l) {
    out_.push_back(l);
    ++strokeLines_;
  }

  std::vector<PixelLine>& out_;
  bool open_ = false;
  int col_ = 0, lo_ = 0, hi_ = 0, exit_ = 0;
  size_t count_ = 0;
  size_t strokeLines_ = 0;
  ptrdiff_t lastFlat_ = -1;
};

}  // namespace

void DecimateChannel(const PlotChannel& c, const PlotView& v, std::vector<PixelLine>& out) {
  const std::vector<PlotPoint>& pts = c.Points();
  const std::vector<PlotBlock>& blocks = c.Blocks();
  const size_t n = pts.size();
  if (!v.Valid() || n == 0) return;
  const double x0 = v.XMin;
  const double x1 = v.XMin + v.XSpan;
  const auto inside = [&](double x) { return x >= x0 && x <= x1; };
  constexpr size_t B = PlotChannel::kBlockPoints;

  ColumnSink sink(out);
  // active: the previous point lies in the range and is the stroke's last point.
  bool active = inside(pts[0].x);
  if (active) sink.Start(v.Column(pts[0].x), v.Row(pts[0].y));

  size_t i = 1;
  while (i < n) {
    if (i % B == 0) {
      const PlotBlock& b = blocks[i / B];
      const size_t last = std::min(i + B, n) - 1;
      if (active) {
        // A block inside one column: its first point, then only its bounds.
        if (b.MinX >= x0 && b.MaxX <= x1) {
          const int col = v.Column(b.MinX);
          if (col == v.Column(b.MaxX)) {
            sink.Feed(col, v.Row(pts[i].y));
            sink.Fold(v.Row(b.MaxY), v.Row(b.MinY), v.Row(pts[last].y), last - i);
            i = last + 1;
            continue;
          }
        }
      } else {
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
    if (active && inside(q.x)) {
      sink.Feed(v.Column(q.x), v.Row(q.y));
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
      sink.Start(v.Column(a.x), v.Row(a.y));
    }
    const PlotPoint e = at(t1);
    sink.Feed(v.Column(e.x), v.Row(e.y));
    active = t1 >= 1;
    if (!active) sink.End();
  }
  sink.End();
}

}  // namespace zv
