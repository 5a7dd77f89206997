// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/status_display.h"

#include "view_fixture.h"

namespace zv::test {
namespace {

class StatusDisplayTest : public ViewTest {
 protected:
  void Lines(uint32_t c1, uint32_t c2, uint32_t moving) {
    f.PlotLogic.SetMarker(PlotModel::kCursor1Line, c1);
    f.PlotLogic.SetMarker(PlotModel::kCursor2Line, c2);
    f.PlotLogic.SetMarker(PlotModel::kMoveCursorLine, moving);
  }
  // Selects the clock entry by its exact text. An unknown text leaves ItemIndex equal to the item
  // count, which the ASSERT reports.
  void Period(const std::string& text) {
    auto& items = f.TbCmbFre.Items;
    f.TbCmbFre.ItemIndex = int(std::find(items.begin(), items.end(), text) - items.begin());
    ASSERT_LT(f.TbCmbFre.ItemIndex, int(items.size())) << text;
  }
  std::vector<std::string> Panels() const { return {f.StbInf.Panel.begin(), f.StbInf.Panel.begin() + 4}; }
};

using ::testing::ElementsAre;

// Times count from sample 8192: (8292 - 8192) * 20ns = 2000ns, and a marker before it is negative.
// The unit of the period is kept, so this does not become 2us.
TEST_F(StatusDisplayTest, TimesFromTheTrigger) {
  Period("20ns");
  Lines(8292, 8092, 8192);
  StatusDisplay(f);
  EXPECT_THAT(Panels(), ElementsAre("光标1: 2000ns", "光标2: -2000ns", "Delta: 4000ns", "当前光标: 0ns"));
  Period("1us");
  Lines(8292, 8292, 0);
  StatusDisplay(f);
  EXPECT_THAT(Panels(), ElementsAre("光标1: 100us", "光标2: 100us", "Delta: 0us", "当前光标: -8192us"));
  EXPECT_EQ(f.StbInf.Panel[4], "Frequency");  // other panels are not ours
}

// StatusDisplay is not called here, so the menu handlers themselves must refresh the panels.
// Counting from zero shows the raw marker positions; the delta, 8292 - 100, does not depend on the
// reference.
TEST_F(StatusDisplayTest, CoordinatesFromZero) {
  Lines(8292, 100, 5);
  MenuStaCoorClick(f);
  MenuStaZeroClick(f);
  EXPECT_THAT(Panels(), ElementsAre("光标1: 8292", "光标2: 100", "Delta: 8192", "当前光标: 5"));
}

// Each panel joins time and sample count: 100 samples of 10ms are 1000ms + 100. The colon of panel
// 0 is a different character from the ASCII one in the others, so the strings must not be made
// uniform.
TEST_F(StatusDisplayTest, CombinedModeUsesAFullWidthColonInPanelZero) {
  Period("10ms");
  Lines(8292, 8202, 8193);
  MenuStaAllClick(f);
  EXPECT_THAT(Panels(),
              ElementsAre("光标1：1000ms + 100", "光标2: 100ms + 10", "Delta: 900ms + 90", "当前光标: 10ms + 1"));
}

// The two entries select the rising and falling edge of an external clock, which has no known
// period to turn samples into time. Both modes then show the plain count 8292 - 8192 = 100, and
// panel 0 has the ASCII colon even in combined mode.
TEST_F(StatusDisplayTest, ExternalClockShowsCoordinatesInTheTimeModes) {
  Lines(8292, 8192, 8192);
  for (const char* entry : {"外部上升沿", "外部下降沿"}) {
    Period(entry);
    MenuStaTimeClick(f);
    EXPECT_EQ(f.StbInf.Panel[0], "光标1: 100");
    MenuStaAllClick(f);
    EXPECT_EQ(f.StbInf.Panel[0], "光标1: 100");
  }
}

TEST_F(StatusDisplayTest, MenuItemsTickInTwoGroups) {
  MenuStaAllClick(f);
  EXPECT_FALSE(f.MenuStaTime);
  EXPECT_FALSE(f.MenuStaCoor);
  EXPECT_TRUE(f.MenuStaAll);
  MenuStaCoorClick(f);
  EXPECT_TRUE(f.MenuStaCoor);
  EXPECT_FALSE(f.MenuStaAll);
  MenuStaTimeClick(f);
  EXPECT_TRUE(f.MenuStaTime);
  EXPECT_FALSE(f.MenuStaCoor);
  MenuStaZeroClick(f);
  EXPECT_TRUE(f.MenuStaZero);
  EXPECT_FALSE(f.MenuStaTrig);
  MenuStaTrigClick(f);
  EXPECT_FALSE(f.MenuStaZero);
  EXPECT_TRUE(f.MenuStaTrig);
  EXPECT_TRUE(f.MenuStaTime);  // the groups are independent
}

}  // namespace
}  // namespace zv::test
