// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/cursors.h"

#include "model/positions.h"
#include "view/navigation.h"
#include "view/paint.h"
#include "view/status_display.h"
#include "view/value_display.h"

namespace zv {

uint8_t RowAtY(double yAxisPos) {
  // trunc(y) div 2, with the division rounding toward zero.
  const int64_t y = TruncPos(yAxisPos);
  return uint8_t(15 - y / 2);
}

namespace {

// The moving cursor to sample p, with the labels and panels that follow it.
void MoveCursorTo(MainForm& f, SamplePos p) {
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, double(p));
  ValueDisplay(f, p);
  StatusDisplay(f);
}

}  // namespace

// Pointer positions are limited to the memory's words: a drag can carry the
// pointer past the data view's edges, and the label column reads the sample
// under the moving cursor.
void PlotLogicMouseDownDataView(MainForm& f, int button, double xAxisPos, double yAxisPos) {
  const SamplePos p = SampleAt(xAxisPos, f.St.MemoryLast());
  MoveCursorTo(f, p);
  f.St.ActiveRow = RowAtY(yAxisPos);
  if (button == kButtonLeft) {
    f.PlotLogic.SetMarker(PlotModel::kCursor1Line, double(p));
    f.View.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  }
}

void PlotLogicMouseMoveDataView(MainForm& f, bool leftOrRightHeld, double xAxisPos) {
  if (!leftOrRightHeld) return;
  MoveCursorTo(f, SampleAt(xAxisPos, f.St.MemoryLast()));
}

void PlotLogicMouseUpDataView(MainForm& f, int button, double xAxisPos) {
  if (button != kButtonLeft) return;
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, double(SampleAt(xAxisPos, f.St.MemoryLast())));
  f.View.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
  StatusDisplay(f);
}

void TbBtnCursor1Click(MainForm& f) { GotoPosition(f, f.PlotLogic.MarkerPos(PlotModel::kCursor1Line)); }

void TbBtnCursor2Click(MainForm& f) { GotoPosition(f, f.PlotLogic.MarkerPos(PlotModel::kCursor2Line)); }

void TbBtnCursorClick(MainForm& f) {
  const auto c1 = int64_t(f.PlotLogic.MarkerPos(PlotModel::kCursor1Line));
  const auto c2 = int64_t(f.PlotLogic.MarkerPos(PlotModel::kCursor2Line));
  int64_t lo = c1 < c2 ? c1 : c2;
  int64_t hi = c1 < c2 ? c2 : c1;
  if (hi - lo < 16) {
    if (lo + 16 > int64_t(f.St.AddrEnd)) lo = hi - 16;
    else hi = lo + 16;
  }
  // Keep every read inside the memory's words.
  if (lo < 0) lo = 0;
  if (hi > int64_t(f.St.Cap->Held())) hi = int64_t(f.St.Cap->Held());
  if (hi <= lo) lo = hi - 16;
  Paint(f, SamplePos(lo), SamplePos(hi));
  f.SbLogic.SetPosition(lo);
  StatusDisplay(f);
}

}  // namespace zv
