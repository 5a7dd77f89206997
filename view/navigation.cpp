// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/navigation.h"

#include <algorithm>

#include "model/errors.h"
#include "model/number_box.h"
#include "model/positions.h"
#include "view/paint.h"
#include "view/status_display.h"
#include "view/value_display.h"

namespace zv {

namespace {

// Paint on a window limited to the memory's words (windows outside the
// capture are clamped to it by the callers; this only keeps every read in
// bounds).
void PaintWindow(MainForm& f, int64_t start, int64_t end) {
  const auto words = int64_t(f.St.Cap->Held());
  // The start is limited first because the end depends on it: the end is at least start + 1, so
  // the window holds at least one sample. With 100 words, a request for 99 to 90 becomes 99 to
  // 100.
  start = std::clamp<int64_t>(start, 0, words - 1);
  end = std::clamp<int64_t>(end, start + 1, words);
  Paint(f, SamplePos(start), SamplePos(end));
}

// The scroll bar's Position stands for the window start; moves that do not
// go through the scroll bar bring it into step (limited to its range).
void FollowWindow(MainForm& f) { f.SbLogic.SetPosition(f.View.ViewStart); }

// AddrEnd is the last sample's number, so the length, which also serves as the exclusive end of a
// window, is one more.
int64_t CaptureLength(const MainForm& f) { return int64_t(f.St.AddrEnd) + 1; }

}  // namespace

void WMPlotRedraw(MainForm& f) {
  CaptureState& st = f.St;
  const ViewState& view = f.View;
  PlotModel& plot = f.PlotLogic;
  const int64_t s = TruncPos(plot.XAxis.Min);
  const int64_t e = TruncPos(plot.XAxis.Max());
  const int64_t span = TruncPos(plot.XAxis.Span);
  const int64_t cap = CaptureLength(f);
  // A window that runs past the end is slid back with its span kept: in a capture of 1000, start
  // 900 with span 200 becomes 800 to 1000. One wider than the capture shows all of it.
  if (e <= cap) PaintWindow(f, s, e);
  else if (span > cap) PaintWindow(f, 0, cap);
  else PaintWindow(f, cap - span, cap);
  // This has to follow the painting, which stores the limited start in ViewStart and sets the
  // scroll bar's range.
  FollowWindow(f);

  plot.Channel[PlotModel::kCursor1Line].Color = st.DisplayColor[kSlotCursor1];
  plot.Channel[PlotModel::kCursor2Line].Color = st.DisplayColor[kSlotCursor2];
  plot.Channel[PlotModel::kMoveCursorLine].Color = st.DisplayColor[kSlotMoveCursor];
  plot.Channel[PlotModel::kTriggerLine].Color = st.DisplayColor[kSlotTrigger];

  // The moving cursor returns to the window's start on each redraw, and the label column below is
  // given the same sample. The two measuring cursors keep their own positions.
  plot.SetMarker(PlotModel::kMoveCursorLine, double(view.ViewStart));
  plot.SetMarker(PlotModel::kCursor1Line, double(view.Cursor1Pos));
  plot.SetMarker(PlotModel::kCursor2Line, double(view.Cursor2Pos));
  plot.XAxis.SetMinSpan(double(view.ViewStart), double(view.ViewEnd) - double(view.ViewStart));

  ValueDisplay(f, view.ViewStart);
  StatusDisplay(f);
}

void SbLogicScroll(MainForm& f) {
  const int64_t span = TruncPos(f.PlotLogic.XAxis.Span);
  // Here the scroll bar leads and the window follows, so only the start changes; the span is the
  // one the axis already shows.
  const int64_t p = f.SbLogic.PositionSample();
  PaintWindow(f, p, p + span);
  f.PlotLogic.XAxis.SetMinSpan(double(f.View.ViewStart), double(f.View.ViewEnd) - double(f.View.ViewStart));
  StatusDisplay(f);
}

void TbBtnZoomInClick(MainForm& f) {
  const PlotAxis& ax = f.PlotLogic.XAxis;
  // Spans of 16 samples or fewer are not halved again.
  if (!(ax.Span > 16)) return;
  const int64_t s = TruncPos(ax.Min);
  const int64_t e = TruncPos(ax.Max());
  // The left edge stays where it is and the right one comes in: 100 to 300 becomes 100 to 200.
  PaintWindow(f, s, s + (e - s) / 2);
  FollowWindow(f);
}

void TbBtnZoomOutClick(MainForm& f) {
  const PlotAxis& ax = f.PlotLogic.XAxis;
  const int64_t s = TruncPos(ax.Min);
  const int64_t e = TruncPos(ax.Max());
  const int64_t d = e - s;
  const int64_t cap = CaptureLength(f);
  // Doubling is possible only up to half the capture. In a capture of 1000, a span of 300 at 600
  // would end at 1200, so it is laid against the end as 400 to 1000. A span of 600 goes straight
  // to the whole capture, and one that covers it already is left unpainted.
  if (double(cap / 2) >= ax.Span) {
    if (s + 2 * d <= cap) PaintWindow(f, s, s + 2 * d);
    else PaintWindow(f, cap - 2 * d, cap);
  } else if (double(cap) > ax.Span) {
    PaintWindow(f, 0, cap);
  } else {
    return;
  }
  FollowWindow(f);
}

void TbBtnZoomFitClick(MainForm& f) {
  PaintWindow(f, 0, f.St.AddrEnd);
  FollowWindow(f);
}

void GotoPosition(MainForm& f, SamplePos position) {
  // A reference, so the span below is read before the painting and the axis at the end gets the
  // bounds that the painting stored.
  const ViewState& view = f.View;
  const int64_t span = int64_t(view.ViewEnd) - int64_t(view.ViewStart);
  const int64_t half = span / 2;
  const auto p = int64_t(position);
  const auto addrEnd = int64_t(f.St.AddrEnd);
  int64_t start;
  // Away from both ends the position lands in the middle: position 500 with a span of 200 starts
  // at 400. Position 30 would need a negative start and gets 0.
  if (p >= half && p <= addrEnd - half) start = p - half;
  else if (p < half) start = 0;
  else start = addrEnd - span;
  // The scroll bar's range limits the start, exactly at any length.
  start = std::clamp<int64_t>(start, 0, f.SbLogic.MaxSample);
  PaintWindow(f, start, start + span);
  FollowWindow(f);
  f.PlotLogic.XAxis.SetMinSpan(double(view.ViewStart), double(view.ViewEnd) - double(view.ViewStart));
}

void TbBtnTrigPstClick(MainForm& f) {
  GotoPosition(f, f.St.TrigPst);
  StatusDisplay(f);
}

void EdtGotoEnter(MainForm& f) {
  // The number is read as signed so that a negative entry reaches the range check instead of
  // wrapping to a large position. Both 0 and AddrEnd are accepted.
  const int64_t v = StrToInt64(f.EdtGoto.Text);
  if (v < 0 || v > int64_t(f.St.AddrEnd)) {
    f.ShowMessage("超出范围");
    return;
  }
  GotoPosition(f, SamplePos(v));
}

bool EdtGotoKeyAccepted(char32_t key, MainForm& f) { return NumberBoxKeyAccepted(key, f, EdtGotoEnter); }

void TbBtnPreEdgClick(MainForm& f) {
  CaptureState& st = f.St;
  // RowMask is indexed only with rows 0 to 15; a mask of 0, tested below, is a row without
  // channels.
  if (st.ActiveRow > 15) return;
  const uint16_t mask = st.RowMask[st.ActiveRow];
  const SamplePos p = std::min<SamplePos>(f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine), st.Cap->Held());
  if (p <= 2 || mask == 0) return;
  // The last edge at or before sample p - 1: the cursor goes onto it.
  const SamplePos k = st.Cap->PrevChange(p - 1, mask);
  // A result of 0 means no earlier edge, since sample 0 changes nothing; the cursor and window
  // then stay. It also keeps k - 1 below from wrapping.
  if (k == 0) return;
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, double(k));
  GotoPosition(f, k - 1);
  ValueDisplay(f, k);
  StatusDisplay(f);
}

void TbBtnNextEdgClick(MainForm& f) {
  CaptureState& st = f.St;
  if (st.ActiveRow > 15) return;
  const uint16_t mask = st.RowMask[st.ActiveRow];
  const SamplePos p = f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine);
  const SamplePos last = st.LastSample();
  // The comparison is signed so that last - 1 does not wrap when the capture has a single sample.
  if (!(int64_t(p) < int64_t(last) - 1) || mask == 0) return;
  // The first edge after the cursor.
  const SamplePos d = st.Cap->NextChange(p, last, mask);
  // A result past last means that no edge follows, and nothing moves.
  if (d > last) return;
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, double(d));
  GotoPosition(f, d);
  ValueDisplay(f, d);
  StatusDisplay(f);
}

void ScrollByPages(MainForm& f, int pages) {
  // LargeChange counts scroll bar units and can be 0 for a short window, hence the minimum of 1.
  // Scale turns the units into samples: 200 units at a scale of 4 move the start by 800 samples
  // per page.
  const int64_t step = std::max(1, f.SbLogic.LargeChange);
  f.SbLogic.SetPosition(int64_t(f.View.ViewStart) + int64_t(pages) * step * f.SbLogic.Scale);
  SbLogicScroll(f);
}

void ScrollToStart(MainForm& f) {
  f.SbLogic.SetPosition(0);
  SbLogicScroll(f);
}

void ScrollToEnd(MainForm& f) {
  // The position is set in the bar's own units, so no sample number has to be converted; the
  // scroll then derives the window from it.
  f.SbLogic.Position = f.SbLogic.Max;
  SbLogicScroll(f);
}

namespace {

// Paints [start, start + span] with start chosen so that the sample at
// anchor keeps its place on the screen, the window limited to the capture.
void ZoomAround(MainForm& f, double anchor, int64_t oldStart, int64_t oldSpan, int64_t span) {
  const int64_t cap = CaptureLength(f);
  if (span >= cap) {
    PaintWindow(f, 0, cap);
    f.SbLogic.SetPosition(0);
    return;
  }
  // An anchor outside the old window is taken as its nearer edge, which keeps share between 0 and
  // 1.
  anchor = std::clamp(anchor, double(oldStart), double(oldStart + oldSpan));
  const double share = oldSpan > 0 ? (anchor - double(oldStart)) / double(oldSpan) : 0.0;
  // The anchor's share of the old window is kept in the new one: at 150 in 100 to 300 the share is
  // 0.25, so a span of 100 starts at 150 - 25 = 125. Adding 0.5 rounds to the nearest sample.
  int64_t start = TruncPos(anchor - share * double(span) + 0.5);
  // Near the ends of the capture staying inside it wins, and the anchor may then shift on the
  // screen.
  start = std::clamp<int64_t>(start, 0, cap - span);
  PaintWindow(f, start, start + span);
  f.SbLogic.SetPosition(start);
}

}  // namespace

void ZoomInAt(MainForm& f, double xAxisPos) {
  const PlotAxis& ax = f.PlotLogic.XAxis;
  if (!(ax.Span > 16)) return;
  const int64_t s = TruncPos(ax.Min);
  const int64_t d = TruncPos(ax.Max()) - s;
  ZoomAround(f, xAxisPos, s, d, d / 2);
}

void ZoomOutAt(MainForm& f, double xAxisPos) {
  const PlotAxis& ax = f.PlotLogic.XAxis;
  const int64_t s = TruncPos(ax.Min);
  const int64_t d = TruncPos(ax.Max()) - s;
  const int64_t cap = CaptureLength(f);
  if (!(double(cap) > ax.Span)) return;  // the window already covers the capture
  // Above half the capture a doubled span would not fit, so the whole capture is asked for
  // instead.
  ZoomAround(f, xAxisPos, s, d, double(cap / 2) >= ax.Span ? 2 * d : cap);
}

}  // namespace zv
