// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/display_colors.h"

#include "view/navigation.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;

// Checks that picking a display colour stores it and posts a redraw, while the plot takes the
// colours over only when the redraw handler runs. The fixture's prompt answers the colour dialogs
// from a queue and records the colour each one opened on, and posted redraws are merely counted,
// so a test calls WMPlotRedraw itself to see the plot change.
class DisplayColorsTest : public ViewTest {};

TEST_F(DisplayColorsTest, CancelChangesNothingAndPostsNothing) {
  const auto before = f.St.DisplayColor;
  // With no answer queued the dialog counts as cancelled, yet it still opens, on black because
  // nothing has been confirmed before.
  PickColor(f, kSlotBus);
  EXPECT_EQ(f.St.DisplayColor, before);
  EXPECT_EQ(redrawsPosted, 0);
  EXPECT_THAT(prompt.ColorDialogsOpenedOn, ElementsAre(clBlack));
}

TEST_F(DisplayColorsTest, DialogOpensOnTheColourLastConfirmedInIt) {
  prompt.ColorAnswers = {RGB(1, 2, 3), std::nullopt, RGB(9, 9, 9)};
  PickColor(f, kSlotTrigger);
  EXPECT_EQ(f.St.DisplayColor[kSlotTrigger], RGB(1, 2, 3));
  EXPECT_EQ(redrawsPosted, 1);
  PickColor(f, kSlotCursor1);  // cancelled
  EXPECT_EQ(f.St.DisplayColor[kSlotCursor1], clFuchsia);
  PickColor(f, kSlotCursor2);
  // The cancelled second dialog leaves the remembered colour alone, so the third opens on RGB(1,
  // 2, 3) too.
  EXPECT_THAT(prompt.ColorDialogsOpenedOn, ElementsAre(clBlack, RGB(1, 2, 3), RGB(1, 2, 3)));
  EXPECT_EQ(redrawsPosted, 2);
}

TEST_F(DisplayColorsTest, DefaultsRestoreAllSix) {
  f.St.DisplayColor = {1, 2, 3, 4, 5, 6};
  SetDefaultColors(f);
  EXPECT_THAT(f.St.DisplayColor, ElementsAre(clLime, clAqua, clFuchsia, clBlue, clTeal, clRed));
  EXPECT_EQ(redrawsPosted, 1);
  WMPlotRedraw(f);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kTriggerLine].Color, clRed);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kMoveCursorLine].Color, clTeal);
}

TEST_F(DisplayColorsTest, NewBusColourRecoloursOnlyBusLinesAtTheNextRedraw) {
  ShowOnly({1});
  MakeBus(1, {2, 3});
  prompt.ColorAnswers = {RGB(200, 100, 0)};
  PickColor(f, kSlotBus);
  WMPlotRedraw(f);
  EXPECT_EQ(f.PlotLogic.Channel[1].Color, RGB(200, 100, 0));
  // The bus draws two lines, on its lowest member's plot channel and 16 above: channel 2 gives 1
  // and 17.
  EXPECT_EQ(f.PlotLogic.Channel[17].Color, RGB(200, 100, 0));
  EXPECT_EQ(f.PlotLogic.Channel[0].Color, clLime);
  EXPECT_EQ(f.PlotLogic.Channel[PlotModel::kCursor1Line].Color, clFuchsia);
}

}  // namespace
}  // namespace zv::test
