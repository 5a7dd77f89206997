// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/session_commands.h"

#include <algorithm>
#include <utility>

#include "files/data_commands.h"
#include "model/form_reads.h"
#include "view/navigation.h"
#include "view/status_display.h"
#include "view/value_display.h"

namespace zv {

SessionState WindowSession(const MainForm& f) {
  // Positions left from a longer capture before the one in memory are
  // kept inside the memory's words, where the session's reader takes them.
  const SamplePos last = f.St.MemoryLast();
  const auto in = [last](SamplePos p) { return std::min(p, last); };
  SessionState s;
  s.View = f.View;
  s.View.ViewStart = in(f.View.ViewStart);
  s.View.ViewEnd = std::clamp<SamplePos>(f.View.ViewEnd, s.View.ViewStart + 1, last + 1);
  s.View.Cursor1Pos = in(f.PlotLogic.MarkerPos(PlotModel::kCursor1Line));
  s.View.Cursor2Pos = in(f.PlotLogic.MarkerPos(PlotModel::kCursor2Line));
  s.MovingCursor = in(f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine));
  for (const Marker* m : f.Marks.Sorted()) {
    s.Markers.push_back(*m);
    s.Markers.back().Pos = in(m->Pos);
  }
  s.CaptureNote = f.Marks.CaptureNote;
  return s;
}

void SaveWindowSession(const MainForm& f, const std::string& path, const SessionState& s) {
  SaveSessionFile(path, f.St, CaptureRate(f), f.St.Cap->Clock, s);
}

void MoveCursorTo(MainForm& f, SamplePos p) {
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, double(p));
  ValueDisplay(f, p);
  StatusDisplay(f);
}

void ApplySession(MainForm& f, SessionFile& s) {
  // The view is drawn here at once, so the redraw message that a new
  // capture posts would put the moving cursor back at the window's start.
  std::function<void()> post = std::exchange(f.PostPlotRedraw, nullptr);
  ApplyLoadedCapture(f, s.Capture);
  f.PostPlotRedraw = std::move(post);
  const SessionState& st = s.State;
  f.View = st.View;
  f.PlotLogic.XAxis.SetMinSpan(double(st.View.ViewStart), double(st.View.ViewEnd - st.View.ViewStart));
  WMPlotRedraw(f);
  MoveCursorTo(f, st.MovingCursor);
  f.Marks.Clear();
  for (const Marker& m : st.Markers) f.Marks.Insert(m);
  f.Marks.CaptureNote = st.CaptureNote;
}

}  // namespace zv
