// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/navigation.h"

#include "model/errors.h"
#include "view/paint.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;

// Drives the handlers that move the visible window (redraw, zoom, goto, edge search, scrolling)
// and checks that the painted window, the X axis and the scroll bar agree afterwards. Tests start
// either from SetWindow, which leaves the painting to the handler, or from PaintWindow, which
// paints at once. Unless a test lowers AddrEnd, the capture holds 524288 samples, so results are
// limited to its two ends.
class NavigationTest : public ViewTest {
 protected:
  // Bounds of the last paint, taken from View and not from the axis, so a handler that paints
  // nothing leaves them as they were.
  std::pair<uint32_t, uint32_t> Window() const { return {f.View.ViewStart, f.View.ViewEnd}; }
  using W = std::pair<uint32_t, uint32_t>;
  void PaintWindow(uint32_t s, uint32_t e) { Paint(f, s, e); }
};

TEST_F(NavigationTest, RedrawClampsTheAxisWindowToTheCapture) {
  struct Case {
    uint32_t addrEnd;
    double min, span;
    W window;
  } cases[] = {
      {524287, 0, 16384, {0, 16384}},  // start-up
      {1023, 0, 16384, {0, 1024}},     // depth 1K, span larger than the capture
      {1023, 2000, 500, {524, 1024}},  // same length moved to the end
      {1023, 100, 500, {100, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    f.St.AddrEnd = c.addrEnd;
    SetWindow(c.min, c.span);
    WMPlotRedraw(f);
    EXPECT_EQ(Window(), c.window);
    EXPECT_EQ(f.PlotLogic.XAxis.Min, c.window.first);
    EXPECT_EQ(f.PlotLogic.XAxis.Span, c.window.second - c.window.first);
    EXPECT_EQ(f.SbLogic.Position, int(c.window.first));  // the scroll bar follows the window
  }
}

TEST_F(NavigationTest, RedrawPutsTheMarkersBackInTheirColours) {
  f.View.Cursor1Pos = 300;
  f.View.Cursor2Pos = 700;
  // Six different values, so a marker that takes its colour from the wrong slot shows.
  f.St.DisplayColor = {1, 2, 3, 4, 5, 6};
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 999);
  SetWindow(200, 1000);
  WMPlotRedraw(f);
  // The moving cursor does not keep 999 but goes to the window start, while the two fixed cursors
  // return to their stored positions.
  EXPECT_THAT(Points(PlotModel::kMoveCursorLine), ElementsAre(Pt(200, 0), Pt(200, 32)));
  EXPECT_THAT(Points(PlotModel::kCursor1Line), ElementsAre(Pt(300, 0), Pt(300, 32)));
  EXPECT_THAT(Points(PlotModel::kCursor2Line), ElementsAre(Pt(700, 0), Pt(700, 32)));
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kCursor1Line].Color, 3u);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kCursor2Line].Color, 4u);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kMoveCursorLine].Color, 5u);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kTriggerLine].Color, 6u);
  EXPECT_EQ(f.PlotLogic.Channel[0].Color, 1u);
  // Label column and status bar follow the window start.
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.0");
  // Time counts from the trigger at sample 8192, at 20 ns a sample: (200 - 8192) * 20 = -159840
  // ns.
  EXPECT_EQ(f.StbInf.Panel[3], "当前光标: " + std::to_string((200 - 8192) * 20) + "ns");
}

TEST_F(NavigationTest, ZoomInHalvesTheSpanWithTheLeftEdgeFixed) {
  SetWindow(1000, 16384);
  TbBtnZoomInClick(f);
  EXPECT_EQ(Window(), W(1000, 9192));
  EXPECT_EQ(f.PlotLogic.XAxis.Span, 8192);

  // An odd span is halved downwards, 17 to 8. Spans of 16 or less are refused, as the next two
  // steps show.
  SetWindow(0, 17);
  TbBtnZoomInClick(f);
  EXPECT_EQ(Window(), W(0, 8));
  TbBtnZoomInClick(f);  // span 8: stays
  EXPECT_EQ(f.PlotLogic.XAxis.Span, 8);
  SetWindow(50, 16);
  // 7 is a marker value: a paint would overwrite ViewStart, so finding it unchanged proves that
  // none took place.
  f.View.ViewStart = 7;
  TbBtnZoomInClick(f);
  EXPECT_EQ(f.View.ViewStart, 7u);  // nothing painted at 16
}

TEST_F(NavigationTest, ZoomOutDoublesFitsAtTheEndOrShowsTheWholeCapture) {
  SetWindow(1000, 16384);
  TbBtnZoomOutClick(f);
  EXPECT_EQ(Window(), W(1000, 33768));

  // Cleared first, so the position checked below can only come from the zoom itself.
  f.SbLogic.Position = 0;
  SetWindow(500000, 16384);
  TbBtnZoomOutClick(f);
  // Keeping the left edge would end the window at 500000 + 32768 = 532768, past the capture, so it
  // is moved back to end at 524288.
  EXPECT_EQ(Window(), W(524288 - 32768, 524288));
  EXPECT_EQ(f.SbLogic.Position, 524288 - 32768);

  f.St.AddrEnd = 1023;
  SetWindow(100, 600);
  TbBtnZoomOutClick(f);
  // The doubled span of 1200 exceeds the 1024 samples, so the window becomes the whole capture and
  // the left edge is given up.
  EXPECT_EQ(Window(), W(0, 1024));

  f.View.ViewStart = 7;  // the window already covers the capture: nothing painted
  TbBtnZoomOutClick(f);
  EXPECT_EQ(f.View.ViewStart, 7u);
}

TEST_F(NavigationTest, ZoomFitEndsAtTheLastSample) {
  f.St.AddrEnd = 2047;
  TbBtnZoomFitClick(f);
  // The window ends on AddrEnd itself, 2047, not one past it as when zooming out shows the whole
  // capture.
  EXPECT_EQ(Window(), W(0, 2047));
}

TEST_F(NavigationTest, GotoCentresAndStaysInsideTheCapture) {
  struct Case {
    uint32_t position;
    W window;
  } cases[] = {
      {100, {0, 16384}},
      {100000, {100000 - 8192, 100000 + 8192}},
      {524287 - 100, {524287 - 16384, 524287}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    PaintWindow(20000, 36384);
    GotoPosition(f, c.position);
    EXPECT_EQ(Window(), c.window);
    EXPECT_EQ(f.SbLogic.Position, int(c.window.first));
    EXPECT_EQ(f.PlotLogic.XAxis.Min, c.window.first);
  }
  // A window covering the whole capture starts at 0.
  PaintWindow(0, 524288);
  GotoPosition(f, 524000);
  EXPECT_EQ(Window(), W(0, 524288));
}

TEST_F(NavigationTest, TriggerButtonCentresOnTheTrigger) {
  f.St.TrigPst = 65536;
  PaintWindow(0, 16384);
  TbBtnTrigPstClick(f);
  EXPECT_EQ(Window(), W(65536 - 8192, 65536 + 8192));
}

TEST_F(NavigationTest, GotoBoxChecksItsTextAndKeys) {
  PaintWindow(0, 1000);
  f.EdtGoto.Text = "5000";
  EdtGotoEnter(f);
  EXPECT_EQ(Window(), W(4500, 5500));

  // One past the last sample, 524287: the first position refused. The user gets a message and the
  // window stays.
  f.EdtGoto.Text = "524288";
  EdtGotoEnter(f);
  EXPECT_THAT(prompt.Messages, ElementsAre("超出范围"));
  EXPECT_EQ(Window(), W(4500, 5500));

  // Text that is no whole number leaves the handler as an exception, not as a message, and before
  // anything is painted.
  for (const char* text : {"1.5", "", "12a"}) {
    f.EdtGoto.Text = text;
    try {
      EdtGotoEnter(f);
      ADD_FAILURE() << "no conversion error for '" << text << "'";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(Window(), W(4500, 5500));

  prompt.Clear();
  // Keys and text are checked separately: a point passes as a key, though "1.5" fails to convert
  // on Enter.
  for (char32_t key : {U'0', U'7', U'9', U'.', U'\b'}) EXPECT_TRUE(EdtGotoKeyAccepted(key, f));
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(EdtGotoKeyAccepted(U'a', f));
  EXPECT_FALSE(EdtGotoKeyAccepted(U'-', f));
  EXPECT_FALSE(EdtGotoKeyAccepted(U'中', f));
  EXPECT_THAT(prompt.Messages, ElementsAre("请输入数字", "请输入数字", "请输入数字"));
  // Enter goes to the typed position and is not taken into the text.
  f.EdtGoto.Text = "800";
  EXPECT_FALSE(EdtGotoKeyAccepted(U'\r', f));
  EXPECT_EQ(Window(), W(300, 1300));
}

class EdgeSearchTest : public NavigationTest {
 protected:
  // Channel 1 is high up to sample 19, low from 20 to 49 and high from 50 on, so its only edges
  // are at 20 and 50. The search starts at sample 10, on the row of channel 1.
  EdgeSearchTest() {
    SetLevel(1, 0, 20, true);
    SetLevel(1, 50, kSampleWords, true);
    PaintWindow(0, 20);  // span 20: the search centres with half = 10
    f.St.ActiveRow = 0;
    f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 10);
  }
  uint32_t Moving() const { return f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine); }
};

TEST_F(EdgeSearchTest, StepsFromEdgeToEdge) {
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 20u);
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.0");
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 50u);
  EXPECT_EQ(Window(), W(40, 60));
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.1");
  EXPECT_EQ(f.StbInf.Panel[3], "当前光标: " + std::to_string((50 - 8192) * 20) + "ns");
  TbBtnPreEdgClick(f);
  EXPECT_EQ(Moving(), 20u);
  // Searching backwards puts the cursor on the edge at 20 but centres on the sample before it: 19
  // - 10 = 9.
  EXPECT_EQ(Window(), W(9, 29));  // centred on 19
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.0");
  TbBtnPreEdgClick(f);  // no change before 20: nothing moves
  EXPECT_EQ(Moving(), 20u);
}

TEST_F(EdgeSearchTest, BusRowTakesAnyChangeOfItsValue) {
  // With no single channels shown the bus takes row 0, the active row. Channel 1 is not a member,
  // so its edge at 20 is passed over.
  ShowOnly({});
  MakeBus(1, {3, 4});
  SetLevel(4, 35, 36, true);
  PaintWindow(0, 20);
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 35u);
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 36u);
}

TEST_F(EdgeSearchTest, RefusedRowsAndEndsDoNothing) {
  f.St.ActiveRow = 3;  // a row that shows nothing
  f.St.RowMask[3] = 0;
  TbBtnNextEdgClick(f);
  TbBtnPreEdgClick(f);
  EXPECT_EQ(Moving(), 10u);
  f.St.ActiveRow = 255;  // press on the very top edge
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 10u);
  f.St.ActiveRow = 0;
  // Channel 1 has no edge before sample 2 and none after 524286, so both searches leave the cursor
  // where it is.
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 2);
  TbBtnPreEdgClick(f);
  EXPECT_EQ(Moving(), 2u);
  f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 524286);
  TbBtnNextEdgClick(f);
  EXPECT_EQ(Moving(), 524286u);
  EXPECT_EQ(Window(), W(0, 20));
}

// The scroll bar counts in ints; past 2^31 window starts one step stands for
// several samples, and its last step still reaches the last start exactly.
TEST(ScrollBarModelTest, StepsCoverAnyLength) {
  // 2147483647 is the largest int, so 2147483648 is the first length that one step per sample
  // cannot cover.
  for (const int64_t maxSample : {int64_t(0), int64_t(1000), int64_t(2147483647), int64_t(2147483648),
                                  int64_t(4294967296) + 5, int64_t(1'000'000'000'000)}) {
    SCOPED_TRACE(maxSample);
    ScrollBarModel sb;
    sb.SetSampleRange(maxSample);
    EXPECT_LE(sb.Max, 2147483647);
    sb.Position = sb.Max;
    EXPECT_EQ(sb.PositionSample(), maxSample);
    for (const int64_t p : {int64_t(0), maxSample / 3, maxSample - 1, maxSample}) {
      // For a length of 0, maxSample - 1 is -1, which is no position.
      if (p < 0) continue;
      sb.SetPosition(p);
      EXPECT_LE(sb.PositionSample(), p);
      EXPECT_LT(p - sb.PositionSample(), sb.Scale);  // within one step below
    }
  }
}

TEST_F(NavigationTest, ScrollPaintsFromTheScrollBarPosition) {
  PaintWindow(0, 4096);
  f.SbLogic.Position = 10000;
  SbLogicScroll(f);
  EXPECT_EQ(Window(), W(10000, 14096));
  EXPECT_EQ(f.PlotLogic.XAxis.Min, 10000);
}

TEST_F(NavigationTest, PageScrollAndHomeEndStayInsideTheCapture) {
  PaintWindow(1000, 5096);  // page step 256
  ScrollByPages(f, 3);
  // A page is a sixteenth of the span, so three pages move 3 * 256 = 768 samples.
  EXPECT_EQ(Window(), W(1768, 5864));
  ScrollByPages(f, -100);
  EXPECT_EQ(Window(), W(0, 4096));
  ScrollToEnd(f);
  EXPECT_EQ(Window(), W(524288 - 4096, 524288));
  ScrollByPages(f, 1);
  EXPECT_EQ(Window(), W(524288 - 4096, 524288));
  ScrollToStart(f);
  EXPECT_EQ(Window(), W(0, 4096));
  PaintWindow(0, 8);  // a page step of 0 still moves one sample
  ScrollByPages(f, 1);
  EXPECT_EQ(Window(), W(1, 9));
}

TEST_F(NavigationTest, ZoomAtThePointerKeepsTheSampleUnderIt) {
  PaintWindow(1000, 2000);
  ZoomInAt(f, 1500);
  EXPECT_EQ(Window(), W(1250, 1750));
  EXPECT_EQ(f.SbLogic.Position, 1250);
  ZoomOutAt(f, 1375);  // a quarter into the window
  // The pointer keeps its share of the window: 125 of 500 samples becomes 250 of 1000, so the
  // start is 1375 - 250 = 1125.
  EXPECT_EQ(Window(), W(1125, 2125));
  ZoomOutAt(f, 1125);
  EXPECT_EQ(Window(), W(1125, 3125));

  PaintWindow(100, 1100);  // near the start: limited to 0
  ZoomOutAt(f, 200);
  EXPECT_EQ(Window(), W(0, 2000));

  f.St.AddrEnd = 1023;
  PaintWindow(900, 1020);
  ZoomOutAt(f, 1010);  // near the end: limited to the capture
  // Keeping 1010 in place would give 790 to 1030. The end is limited to 1024 and the start follows
  // to 784, so the span stays 240.
  EXPECT_EQ(Window(), W(784, 1024));
  ZoomOutAt(f, 900);
  ZoomOutAt(f, 900);
  // Two doublings take the span from 240 to 960, each held against the end: 1024 - 960 = 64.
  EXPECT_EQ(Window(), W(64, 1024));
  ZoomOutAt(f, 900);  // the doubled span no longer fits: the whole capture
  EXPECT_EQ(Window(), W(0, 1024));
  f.View.ViewStart = 7;
  ZoomOutAt(f, 900);  // already the whole capture
  EXPECT_EQ(f.View.ViewStart, 7u);

  PaintWindow(0, 16);
  ZoomInAt(f, 8);  // not below the toolbar's limit
  EXPECT_EQ(Window(), W(0, 16));
}

}  // namespace
}  // namespace zv::test
