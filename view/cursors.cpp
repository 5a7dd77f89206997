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
void MoveCursorTo(MainForm& f, uint32_t p) {
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, p);
  ValueDisplay(f, p);
  StatusDisplay(f);
}

}  // namespace

// Pointer positions are limited to the sample memory: a drag can carry the
// pointer past the data view's edges, and the label column reads the sample
// under the moving cursor.
void PlotLogicMouseDownDataView(MainForm& f, int button, double xAxisPos, double yAxisPos) {
  const uint32_t p = SampleAt(xAxisPos);
  MoveCursorTo(f, p);
  f.St.ActiveRow = RowAtY(yAxisPos);
  if (button == kButtonLeft) {
    f.PlotLogic.SetMarker(PlotModel::kCursor1Line, p);
    f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  }
}

void PlotLogicMouseMoveDataView(MainForm& f, bool leftOrRightHeld, double xAxisPos) {
  if (!leftOrRightHeld) return;
  MoveCursorTo(f, SampleAt(xAxisPos));
}

void PlotLogicMouseUpDataView(MainForm& f, int button, double xAxisPos) {
  if (button != kButtonLeft) return;
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, SampleAt(xAxisPos));
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
  StatusDisplay(f);
}

void TbBtnCursor1Click(MainForm& f) { GotoPosition(f, f.PlotLogic.MarkerPos(PlotModel::kCursor1Line)); }

void TbBtnCursor2Click(MainForm& f) { GotoPosition(f, f.PlotLogic.MarkerPos(PlotModel::kCursor2Line)); }

void TbBtnCursorClick(MainForm& f) {
  const uint32_t c1 = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  const uint32_t c2 = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
  int64_t lo = c1 < c2 ? c1 : c2;
  int64_t hi = c1 < c2 ? c2 : c1;
  if (hi - lo < 16) {
    if (lo + 16 > int64_t(f.St.AddrEnd)) lo = hi - 16;
    else hi = lo + 16;
  }
  // Keep every read inside the sample memory.
  if (lo < 0) lo = 0;
  if (hi > int64_t(kSampleWords)) hi = kSampleWords;
  if (hi <= lo) lo = hi - 16;
  Paint(f, uint32_t(lo), uint32_t(hi));
  f.SbLogic.SetPosition(lo);
  StatusDisplay(f);
}

}  // namespace zv
