// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Data model of the XY plot that draws the waveforms: 36 line channels of
// points, one X and one Y axis, text annotations placed in percent of the data
// view. The widget in view/qt paints it; everything here is testable without
// painting.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/colors.h"
#include "model/sample_trace.h"

namespace zv {

struct PlotPoint {
  double x;
  double y;
};

// Bounds of a block of kBlockPoints consecutive points of a channel (the last
// block may hold fewer). Points need not be sorted by X (a bus crossing may
// step back), so a painter looks a range up block by block: a block whose X
// bounds miss the visible range is skipped, a block that falls into one pixel
// column is drawn from its bounds alone.
struct PlotBlock {
  double MinX, MaxX;
  double MinY, MaxY;
  double FirstY, LastY;  // Y of the block's first and last point
};

// One line channel: consecutive points are joined by straight lines in the
// order they were added. A channel row may instead be a line drawn from the
// samples (SetSampleLine): it stands for the points of its level trace
// without storing them, so a busy window costs no memory per edge.
class PlotChannel {
 public:
  static constexpr size_t kBlockPoints = 32;

  void Clear() {
    points_.clear();
    blocks_.clear();
    samples_.reset();
    ++revision_;
  }
  // Makes the channel the line of `line` (it holds no points then).
  void SetSampleLine(SampleLine line) {
    Clear();
    samples_ = std::move(line);
  }
  // The line drawn from samples, or nullptr for a line of points.
  const SampleLine* Samples() const { return samples_ ? &*samples_ : nullptr; }
  bool Empty() const { return points_.empty() && !samples_; }
  // The points the line joins, whichever way it is held (for a line drawn
  // from samples: two per edge, so only for checks and small windows).
  std::vector<PlotPoint> LinePoints() const;

  void AddXY(double x, double y) {
    if (samples_) ToPoints();
    if (points_.size() % kBlockPoints == 0) {
      blocks_.push_back({x, x, y, y, y, y});
    } else {
      PlotBlock& b = blocks_.back();
      b.LastY = y;
      if (x < b.MinX) b.MinX = x;
      if (x > b.MaxX) b.MaxX = x;
      if (y < b.MinY) b.MinY = y;
      if (y > b.MaxY) b.MaxY = y;
    }
    points_.push_back({x, y});
    ++revision_;
  }
  // Room for n points. An empty line gives back the storage of an earlier,
  // much busier one, so one busy window does not keep its memory for ever.
  void Reserve(size_t n) {
    if (points_.empty() && points_.capacity() > 4 * n + 65536) {
      std::vector<PlotPoint>().swap(points_);
      std::vector<PlotBlock>().swap(blocks_);
    }
    points_.reserve(n);
    blocks_.reserve((n + kBlockPoints - 1) / kBlockPoints);
  }
  // The stored points (none for a line drawn from samples).
  const std::vector<PlotPoint>& Points() const { return points_; }
  // Block b covers points [b * kBlockPoints, min((b + 1) * kBlockPoints, Count())).
  const std::vector<PlotBlock>& Blocks() const { return blocks_; }
  size_t Count() const { return points_.size(); }
  // Smallest X of the channel's points (0 when it has none): where a marker
  // line stands.
  double MinX() const;
  // Bumped by every change, so a painter can tell when cached data is stale.
  uint64_t Revision() const { return revision_; }

  TColor Color = clLime;
  bool Visible = true;

 private:
  void ToPoints();

  std::vector<PlotPoint> points_;
  std::vector<PlotBlock> blocks_;
  std::optional<SampleLine> samples_;
  uint64_t revision_ = 0;
};

class PlotAxis {
 public:
  PlotAxis(double min, double span) : Min(min), Span(span) {}
  double Max() const { return Min + Span; }
  void SetMinSpan(double min, double span) {
    Min = min;
    Span = span;
  }
  double Min;
  double Span;
};

// A text annotation; X from the data view's left edge, Y from its bottom
// edge, both in percent of the data view.
struct PlotAnnotation {
  std::string Text;
  double X = 0;
  double Y = 0;
  TColor FontColor = clWhite;
  int FontPixels = 13;
};

// A named marker drawn over the traces: a dashed line at sample X with its
// name at the top of the data view.
// A stretch of the X axis shaded over the traces (the differences to a
// compared capture).
struct PlotSpan {
  double X1 = 0, X2 = 0;  // X2 > X1; drawn three pixels wide at least
  double Y1 = 0, Y2 = 0;  // Y2 > Y1: between them only; else the data view's height
  TColor Color = clRed;
};

struct PlotMark {
  double X = 0;
  TColor Color = clWhite;
  std::string Label;
  bool Selected = false;  // drawn solid and thicker
};

class PlotModel {
 public:
  static constexpr int kChannelCount = 36;
  static constexpr int kTriggerLine = 32;
  static constexpr int kCursor1Line = 33;
  static constexpr int kCursor2Line = 34;
  static constexpr int kMoveCursorLine = 35;

  std::array<PlotChannel, kChannelCount> Channel;
  PlotAxis XAxis{0, 16384};
  PlotAxis YAxis{0, 32};
  std::vector<PlotMark> Marks;
  std::vector<PlotSpan> Spans;

  // Annotations: added with the plot's defaults, addressed by index.
  int AddAnnotation();
  PlotAnnotation& Annotation(int index) { return annotations_.at(index); }
  const PlotAnnotation& Annotation(int index) const { return annotations_.at(index); }
  void RemoveAnnotation(int index);
  int AnnotationCount() const { return int(annotations_.size()); }

  // Marker line: clear the channel and add (x, 0) and (x, 32).
  void SetMarker(int channel, double x);
  // Position of a marker line read back: smallest X, truncated toward zero;
  // 0 for an empty channel or a line left of 0, 2^53 at most.
  uint64_t MarkerPos(int channel) const;

  // Pixel -> axis conversion over a data view of the given size in pixels:
  // px 0 is the X axis Min, px viewWidth (the right edge) its Max; py 0 (the
  // top edge) is the Y axis Max, py viewHeight its Min.
  double XAtPixel(double px, int viewWidth) const;
  double YAtPixel(double py, int viewHeight) const;

 private:
  std::vector<PlotAnnotation> annotations_;
};

}  // namespace zv
