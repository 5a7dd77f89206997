// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The measurements the window shows: the pulse under the mouse over a
// channel row, and per shown channel what it does between the two cursors.
// One edge index of the capture serves both; it is made again the first
// time it is needed after the capture changed: new samples (CaptureSerial),
// a new depth, or CaptureChanged, which the redraw message that follows
// every change of the samples calls (the glitch filter changes them in
// place).
#include <cstdint>
#include <string>
#include <vector>

#include "model/main_form.h"
#include "view/edge_index.h"
#include "view/measure_text.h"
#include "view/value_display.h"

namespace zv {

class Measurements {
 public:
  void CaptureChanged() { stale_ = true; }

  // The lines for the pulse under the pointer at an axis position of the
  // plot; none when the pointer is over no channel row (a bus row, a row
  // without a channel, the very top edge) or outside the capture.
  std::vector<std::string> HoverLines(const MainForm& f, double xAxisPos, double yAxisPos);

  struct Line {
    int Channel = 0;   // 0..15
    std::string Name;  // as the label column names it: "08.Channel"
    RangeCells Cells;
  };
  struct Table {
    uint64_t From = 0, To = 0;  // the cursors in ascending order, within the capture
    std::string Range;          // what the table covers
    std::vector<Line> Lines;    // the shown channels, in order
  };
  // Every channel that has a row of its own (as Paint lays them out), between
  // the cursor lines.
  Table BetweenCursors(const MainForm& f);

  const EdgeIndex& Index(const MainForm& f);

 private:
  EdgeIndex index_;
  bool stale_ = true;
  uint64_t serial_ = 0;  // CaptureSerial of the samples indexed
};

inline constexpr const char* kTextMeasureSameCursors = "两光标坐标相同";

}  // namespace zv
