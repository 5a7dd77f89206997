// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the decoder pane draws one row: boxes for annotations at least a
// pixel wide, marks for columns where narrower ones (or more than a few)
// fall. Works from the run's per-column summary, so a row of a million
// annotations costs what one of ten does: O(width * log n) plus the boxes.
#include <cstdint>
#include <vector>

#include "decoders/annotations.h"

namespace zv {

// Pixel of sample x in a view of `width` pixels showing samples
// [xMin, xMin + span): px = (x - xMin) / span * width, as the plot maps its
// X axis.
inline double PaneX(double x, double xMin, double span, int width) { return (x - xMin) / span * width; }

struct PaneItem {
  int X0 = 0;  // first and last pixel column, inside 0..width-1
  int X1 = 0;
  bool Mark = false;   // merged: several or sub-pixel annotations
  uint32_t Index = 0;  // Box: the annotation; Mark: the first one in it
  uint32_t Count = 1;  // Mark: how many annotations may fall in it
};

class RowLayout {
 public:
  // Boxes and marks of row `row`, left to right (a box comes at its first
  // visible column). Reuses its buffers.
  const std::vector<PaneItem>& LayOut(const AnnotationRun& run, size_t row, double xMin, double span, int width);

 private:
  std::vector<ColumnSummary> columns_;
  std::vector<PaneItem> items_;
};

// The annotation of row `row` drawn at pixel column px (the box there, or
// the first of a mark's annotations nearest to the pixel); -1 for none.
long AnnotationAtPixel(const AnnotationRun& run, size_t row, double xMin, double span, int width, int px);

}  // namespace zv
