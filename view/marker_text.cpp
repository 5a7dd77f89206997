// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/marker_text.h"

#include "model/form_reads.h"

namespace zv {

std::string MarkerTimeText(const MainForm& f, SamplePos pos) {
  // Signed arithmetic keeps positions before the trigger negative: pos 100 with the trigger at 250
  // gives -150.
  const int64_t origin = f.MenuStaZero ? 0 : int64_t(f.St.TrigPst);
  const int64_t v = int64_t(pos) - origin;
  const SampleRate rate = CaptureRate(f);
  return rate.HasTimeBase() ? rate.CountedTime(v) : std::to_string(v);
}

std::string MarkerDistanceText(const MainForm& f, const Marker& a, const Marker& b) {
  const int64_t d = MarkerDistance(a, b);
  const SampleRate rate = CaptureRate(f);
  const std::string n = std::to_string(d);
  // With a time base the sample count follows the time in parentheses; without one the count
  // stands alone.
  return a.Name + " → " + b.Name + ": " + (rate.HasTimeBase() ? rate.CountedTime(d) + " (" + n + ")" : n);
}

uint64_t AddMarkerAtMovingCursor(MainForm& f) {
  // The position is capped at AddrEnd, so a moving cursor beyond the end puts the marker on
  // AddrEnd.
  const SamplePos at = std::min<SamplePos>(f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine), f.St.AddrEnd);
  return f.Marks.Add(at);
}

}  // namespace zv
