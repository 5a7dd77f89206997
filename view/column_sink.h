// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The column folding shared by the painters of point lines and of lines drawn
// from samples (view/plot_decimate.cpp, view/sample_decimate.cpp).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "view/plot_decimate.h"

namespace zv::detail {

// PlotView's mapping with its factors worked out once. Truncation is floor
// here because the values are not negative by then.
struct Mapper {
  explicit Mapper(const PlotView& v)
      : x0(v.XMin),
        kx(v.Width / v.XSpan),
        lastCol(v.Width - 1),
        yTop(v.YMin + v.YSpan),
        ky(v.Height / v.YSpan),
        height(v.Height) {}

  int Column(double x) const {
    const double f = (x - x0) * kx;
    if (!(f >= 0)) return 0;  // also NaN
    if (f >= lastCol) return lastCol;
    return int(f);
  }
  int Row(double y) const {
    const double f = (yTop - y) * ky;
    if (f < 0) return -1;           // above the axis
    if (f > height) return height;  // below it
    if (!(f < height - 1)) return f == f ? height - 1 : 0;
    return int(f);
  }

  double x0, kx;
  int lastCol;
  double yTop, ky;
  int height;
};

// Collects one stroke (an unbroken run of joined points) column by column.
// Within a column only the Y extremes and the last Y are kept, in axis units;
// they become pixel rows when the column is left (Row is monotonic, so the
// rows of the extremes are the extremes of the rows).
class ColumnSink {
 public:
  ColumnSink(const Mapper& m, std::vector<PixelLine>& out) : m_(m), out_(out) {}

  void Start(int col, double y) {
    End();
    open_ = true;
    strokeLines_ = 0;
    Begin(col, y);
  }

  int Col() const { return col_; }

  // The fractional column (x - XMin) * Width / XSpan lies in the current column.
  bool InColumn(double f) const { return f >= colLo_ && f < colHi_; }

  // A point in the current column.
  void Add(double y) {
    yMin_ = std::min(yMin_, y);
    yMax_ = std::max(yMax_, y);
    yExit_ = y;
    ++count_;
  }

  // More points in the current column, within [yMin, yMax], the last at yExit.
  void Fold(double yMin, double yMax, double yExit, size_t count) {
    yMin_ = std::min(yMin_, yMin);
    yMax_ = std::max(yMax_, yMax);
    yExit_ = yExit;
    count_ += count;
  }

  void Feed(int col, double y) {
    if (col == col_) return Add(y);
    const int lo = m_.Row(yMax_), hi = m_.Row(yMin_);
    CloseColumn(lo, hi);
    const int exitRow = m_.Row(yExit_), row = m_.Row(y);
    if (col == col_ + 1 && lo < hi) {
      // Into the next column: the join may turn out to lie under both
      // columns' spans (always so in a busy run); decide when it is closed.
      pending_ = true;
      held_ = {col_, exitRow, col, row};
      heldLo_ = lo;
      heldHi_ = hi;
    } else {
      Connect(col_, exitRow, col, row);
    }
    Begin(col, y);
  }

  void End() {
    if (!open_) return;
    open_ = false;
    CloseColumn(m_.Row(yMax_), m_.Row(yMin_));
    if (strokeLines_ == 0 && count_ >= 2) {
      const int r = m_.Row(yExit_);
      Emit({col_, r, col_, r});  // a line shorter than a pixel
    }
  }

 private:
  void Begin(int col, double y) {
    col_ = col;
    colLo_ = col == 0 ? 0.0 : double(col);
    colHi_ = col == m_.lastCol ? HUGE_VAL : double(col) + 1;
    yMin_ = yMax_ = yExit_ = y;
    count_ = 1;
  }

  // Emits the current column's span (rows lo..hi), after settling the held
  // join into it: a join between neighbouring columns whose ends both lie
  // in both spans draws no pixel of its own.
  void CloseColumn(int lo, int hi) {
    if (pending_) {
      pending_ = false;
      const PixelLine& j = held_;
      const bool hidden = lo < hi && j.y2 >= heldLo_ && j.y2 <= heldHi_ && j.y1 >= lo && j.y1 <= hi;
      if (!hidden) Connect(j.x1, j.y1, j.x2, j.y2);
    }
    if (lo < hi) Emit({col_, lo, col_, hi});
  }

  // Joins the last point of one column to the first of another; horizontal
  // runs to the right are merged into one line.
  void Connect(int fromCol, int exitRow, int col, int row) {
    if (row == exitRow && col > fromCol && lastFlat_ >= 0) {
      PixelLine& l = out_[size_t(lastFlat_)];
      if (l.y1 == row && l.y2 == row && l.x2 == fromCol) {
        l.x2 = col;
        return;
      }
    }
    Emit({fromCol, exitRow, col, row});
    if (row == exitRow && col > fromCol) lastFlat_ = ptrdiff_t(out_.size()) - 1;
  }

  void Emit(const PixelLine& l) {
    out_.push_back(l);
    ++strokeLines_;
  }

  const Mapper& m_;
  std::vector<PixelLine>& out_;
  bool open_ = false;
  int col_ = 0;
  double colLo_ = 0, colHi_ = 0;
  double yMin_ = 0, yMax_ = 0, yExit_ = 0;
  size_t count_ = 0;
  size_t strokeLines_ = 0;
  ptrdiff_t lastFlat_ = -1;
  bool pending_ = false;  // a join into the current column is held back
  PixelLine held_{};
  int heldLo_ = 0, heldHi_ = 0;  // the span of the column it comes from
};

}  // namespace zv::detail
