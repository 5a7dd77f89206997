// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/cursors.h"

#include "common/capture_edit.h"
#include "view/paint.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

using W = std::pair<uint32_t, uint32_t>;

// Starts each test with samples 8000 to 9000 painted. Mouse x values are sample positions, and the
// status bar shows them less the trigger's 8192, so position 8150 reads -42.
class CursorsTest : public ViewTest {
 protected:
  CursorsTest() {
    f.MenuStaTime = false;
    f.MenuStaCoor = true;  // coordinates from the trigger at 8192
    Paint(f, 8000, 9000);
  }
  uint32_t Line(int channel) const { return f.PlotLogic.MarkerPos(channel); }
  std::pair<uint32_t, uint32_t> Window() const { return {f.View.ViewStart, f.View.ViewEnd}; }
};

TEST_F(CursorsTest, LeftDragSetsCursorOneWhereItWentDownAndCursorTwoWhereItCameUp) {
  // Gives the moving cursor a 1 to find at 8150, for the value label of row 0 checked after the
  // move.
  test::Samples(f.St)[8150] = 1;
  PlotLogicMouseDownDataView(f, kButtonLeft, 8100.7, 31.2);
  // The fraction is dropped, not rounded: 8100.7 gives 8100, and the release at 8200.9 gives 8200.
  EXPECT_EQ(f.View.Cursor1Pos, 8100u);
  EXPECT_EQ(Line(PlotModel::kCursor1Line), 8100u);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 8100u);
  // The panel still shows the old position 0, as 0 - 8192. It catches up by the release, where
  // 8100 - 8192 gives -92.
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: -8192");  // refreshed before cursor 1 moved

  PlotLogicMouseMoveDataView(f, true, 8150.2);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 8150u);
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.1");
  EXPECT_EQ(f.StbInf.Panel[3], "当前光标: -42");

  PlotLogicMouseUpDataView(f, kButtonLeft, 8200.9);
  EXPECT_EQ(f.View.Cursor2Pos, 8200u);
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: -92");
  EXPECT_EQ(f.StbInf.Panel[1], "光标2: 8");
  EXPECT_EQ(f.StbInf.Panel[2], "Delta: 100");
  EXPECT_EQ(f.StbInf.Panel[3], "当前光标: -42");  // the release leaves the moving cursor
}

TEST_F(CursorsTest, PlainClickPutsBothCursorsOnOneSample) {
  PlotLogicMouseDownDataView(f, kButtonLeft, 8500, 10);
  PlotLogicMouseUpDataView(f, kButtonLeft, 8500);
  EXPECT_EQ(f.View.Cursor1Pos, 8500u);
  EXPECT_EQ(f.View.Cursor2Pos, 8500u);
  EXPECT_EQ(f.StbInf.Panel[2], "Delta: 0");
}

TEST_F(CursorsTest, RightDragMovesOnlyTheMovingCursorAndTheActiveRow) {
  // A cursor's position is held both in View and as a plot marker, so a test that places cursors
  // by hand sets both to the same value.
  f.View.Cursor1Pos = 8300;
  f.View.Cursor2Pos = 8400;
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 8300);
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 8400);
  PlotLogicMouseDownDataView(f, kButtonRight, 8600, 5.5);
  PlotLogicMouseMoveDataView(f, true, 8700);
  PlotLogicMouseUpDataView(f, kButtonRight, 8700);
  // Rows are two units high and count down from the top: y 5.5 lies in the third pair from the
  // bottom, so the row is 15 - 2 = 13.
  EXPECT_EQ(f.St.ActiveRow, 13);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 8700u);
  EXPECT_EQ(f.StbInf.Panel[3], "当前光标: 508");
  EXPECT_EQ(f.View.Cursor1Pos, 8300u);
  EXPECT_EQ(f.View.Cursor2Pos, 8400u);
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: 108");
  EXPECT_EQ(f.StbInf.Panel[2], "Delta: 100");

  PlotLogicMouseMoveDataView(f, false, 8800);  // no button held
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 8700u);
}

TEST_F(CursorsTest, ActiveRowFromTheYPosition) {
  // A row includes its lower edge: 30.0 is still row 0, while 29.9 is row 1. At 32.0, just above
  // the top row, the result is 15 - 16 = -1, which is 255 in an unsigned byte.
  const std::pair<double, int> cases[] = {{31.9, 0}, {30.0, 0}, {29.9, 1}, {0.5, 15}, {1.99, 15}, {32.0, 255}};
  for (auto [y, row] : cases) {
    PlotLogicMouseDownDataView(f, kButtonMiddle, 8100, y);
    EXPECT_EQ(f.St.ActiveRow, row) << y;
  }
}

TEST_F(CursorsTest, PointerBeyondTheSampleMemoryStaysInsideIt) {
  Paint(f, 0, 524288);
  PlotLogicMouseDownDataView(f, kButtonLeft, 524288, 31);  // right edge of the whole capture
  PlotLogicMouseMoveDataView(f, true, -40);                // dragged left of the plot
  // Valid positions run from 0 to 524287, so x 524288 is pulled back by one and -40 becomes 0. The
  // bound matters before the conversion, as C++ leaves a negative double turned into an unsigned
  // integer undefined.
  EXPECT_EQ(f.View.Cursor1Pos, 524287u);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 0u);
}

TEST_F(CursorsTest, CursorButtonsCentreTheWindowOnTheirCursor) {
  // Only the markers are set, not View.Cursor1Pos or Cursor2Pos, so the buttons must take the
  // position from the plot. The window reaches 500 samples to either side.
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 100000);
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 200000);
  TbBtnCursor1Click(f);
  EXPECT_EQ(Window(), W(99500, 100500));
  TbBtnCursor2Click(f);
  EXPECT_EQ(Window(), W(199500, 200500));
}

TEST_F(CursorsTest, FitToCursorsIsNeverShorterThanSixteenSamples) {
  // Cursors 100 and 105 are 5 apart, so the window grows to 100..116, whichever cursor comes
  // first. For 1020 and 1022, 1020 + 16 = 1036 would pass AddrEnd 1023, so the window ends at 1022
  // and starts 16 earlier. Cursors 200 and 3000 are far enough apart to be used as they are.
  struct Case {
    uint32_t c1, c2, addrEnd;
    W window;
  } cases[] = {
      {100, 105, 524287, {100, 116}},
      {105, 100, 524287, {100, 116}},
      {1020, 1022, 1023, {1006, 1022}},
      {3000, 200, 524287, {200, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c1);
    f.St.AddrEnd = c.addrEnd;
    f.PlotLogic.SetMarker(PlotModel::kCursor1Line, c.c1);
    f.PlotLogic.SetMarker(PlotModel::kCursor2Line, c.c2);
    TbBtnCursorClick(f);
    EXPECT_EQ(Window(), c.window);
    // The scroll bar must follow the window's start, or it would no longer match what is shown.
    EXPECT_EQ(f.SbLogic.Position, int(c.window.first));
  }
}

}  // namespace
}  // namespace zv::test
