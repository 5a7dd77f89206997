// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/status_display.h"

#include "model/form_reads.h"

#include <cstdint>

namespace zv {

namespace {

// Formats the marker positions as text for the status panels and handles the menu clicks that
// choose the format. The ticks in MainForm are the only state: a click handler sets its whole
// group, then StatusDisplay reads the ticks back and rebuilds the panels. The two groups are
// independent, one choosing the units and the other the origin.
enum class Mode { Time, Coor, Both };

std::string Num(int64_t v) { return std::to_string(v); }

}  // namespace

void StatusDisplay(MainForm& f) {
  const PlotModel& plot = f.PlotLogic;
  const int64_t origin = TimeOrigin(f);
  const int64_t c1 = plot.MarkerPos(PlotModel::kCursor1Line);
  const int64_t c2 = plot.MarkerPos(PlotModel::kCursor2Line);
  const int64_t m = plot.MarkerPos(PlotModel::kMoveCursorLine);
  // The distance has no sign and needs no origin: cursors at 300 and 120 give 180 in either order.
  const int64_t delta = c2 > c1 ? c2 - c1 : c1 - c2;

  Mode mode;
  // With none of the three ticked, the panels keep their previous text.
  if (f.MenuStaTime) mode = Mode::Time;
  else if (f.MenuStaCoor) mode = Mode::Coor;
  else if (f.MenuStaAll) mode = Mode::Both;
  else return;

  // The time modes need a time base; with an external clock the panels show
  // coordinates.
  const SampleRate rate = CaptureRate(f);
  // Only the local mode changes; the menu tick stays, so times return once the rate has a time
  // base.
  if (!rate.HasTimeBase()) mode = Mode::Coor;
  auto time = [&](int64_t v) { return rate.CountedTime(v); };

  // Positions before the origin come out negative: 40 with origin 100 gives -60.
  const int64_t values[4] = {c1 - origin, c2 - origin, delta, m - origin};
  static const char* const kPrefix[4] = {"光标1: ", "光标2: ", "Delta: ", "当前光标: "};
  for (int k = 0; k < 4; ++k) {
    const int64_t v = values[k];
    std::string text;
    switch (mode) {
      case Mode::Time: text = kPrefix[k] + time(v); break;
      case Mode::Coor: text = kPrefix[k] + Num(v); break;
      case Mode::Both:
        text = (k == 0 ? std::string("光标1：") : std::string(kPrefix[k])) + time(v) + " + " + Num(v);
        break;
    }
    f.StbInf.Panel[k] = text;
  }
}

namespace {
// A status menu item ticks itself and unticks the others of its group.
void TickDisplayMode(MainForm& f, bool time, bool coor, bool all) {
  f.MenuStaTime = time;
  f.MenuStaCoor = coor;
  f.MenuStaAll = all;
  StatusDisplay(f);
}
// Both ticks derive from one flag, so exactly one is set.
void TickOrigin(MainForm& f, bool zero) {
  f.MenuStaZero = zero;
  f.MenuStaTrig = !zero;
  StatusDisplay(f);
}
}  // namespace

void MenuStaTimeClick(MainForm& f) { TickDisplayMode(f, true, false, false); }
void MenuStaCoorClick(MainForm& f) { TickDisplayMode(f, false, true, false); }
void MenuStaAllClick(MainForm& f) { TickDisplayMode(f, false, false, true); }
void MenuStaZeroClick(MainForm& f) { TickOrigin(f, true); }
void MenuStaTrigClick(MainForm& f) { TickOrigin(f, false); }

}  // namespace zv
