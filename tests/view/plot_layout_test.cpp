// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/plot_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The first case fixes the margins: 1000 - 952 = 48 pixels across and 600 - 542 = 58 down. In a
// window smaller than that, width and height stop at 0 while the origin stays at (24, 8).
TEST(PlotLayout, DataViewLeavesTheFixedMargins) {
  EXPECT_EQ(DataViewRect(1000, 600), (PlotRect{24, 8, 952, 542}));
  EXPECT_EQ(DataViewRect(10, 20), (PlotRect{24, 8, 0, 0}));  // too small: empty, never negative
}

std::vector<std::string> Labels(const std::vector<PlotTick>& ticks) {
  std::vector<std::string> out;
  for (const PlotTick& t : ticks) out.push_back(t.Label);
  return out;
}

// The expected steps are 1, 2 or 5 times a power of ten. For 16384 units on 952 pixels, a step of
// 1000 is 58 pixels, under the gap of 60, so 2000 is taken. With 10 units on 1000 pixels the
// distance equals the gap, which is enough.
TEST(PlotLayout, TicksTakeTheSmallestNiceStepThatKeepsTheGap) {
  struct Case {
    double span;
    int pixels, gap;
    double step;
  } cases[] = {
      {16384, 952, 60, 2000}, {524288, 1872, 80, 50000}, {16, 1872, 80, 1}, {10, 1000, 100, 1},
      {2, 1000, 100, 0.2},    {32, 942, 40, 2},          {32, 400, 40, 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TickStep(c.span, c.pixels, c.gap), c.step) << c.span;
  EXPECT_EQ(TickStep(0, 100, 10), 0);
  EXPECT_EQ(TickStep(10, 0, 10), 0);
}

TEST(PlotLayout, TicksLieOnStepMultiplesInsideTheAxisWithPlainLabels) {
  const std::vector<PlotTick> x = MajorTicksX(PlotView{8000, 16384, 0, 32, 952, 542}, 60);
  EXPECT_EQ(Labels(x),
            (std::vector<std::string>{"8000", "10000", "12000", "14000", "16000", "18000", "20000", "22000", "24000"}));
  EXPECT_EQ(x.front().Pixel, 0);
  EXPECT_EQ(x.back().Pixel, 929);  // the column of (24000 - 8000) / 16384 * 952 = 929.7
  // A tick on either axis end counts as inside: -0.4 and -0.4 + 1 = 0.6 are both labelled.
  const std::vector<PlotTick> frac = MajorTicksX(PlotView{-0.4, 1, 0, 32, 500, 100}, 100);
  EXPECT_EQ(Labels(frac), (std::vector<std::string>{"-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6"}));
  const std::vector<PlotTick> y = MajorTicksY(PlotView{0, 100, 0, 32, 100, 320}, 40);
  ASSERT_EQ(y.size(), 7u);  // step 5: 0, 5, ..., 30; pixels from the top
  EXPECT_EQ(y.front().Pixel, 319);
  EXPECT_EQ(y.back().Value, 30);
  EXPECT_EQ(y.back().Pixel, 20);
}

// Pixels count from the top, so 25 percent up from the bottom of 100 pixels is 100 - 25 = 75.
TEST(PlotLayout, AnnotationAnchorIsPercentFromLeftAndBottom) {
  PlotAnnotation a;
  a.X = 50;
  a.Y = 25;
  const PlotPixel p = AnnotationAnchor(a, 200, 100);
  EXPECT_DOUBLE_EQ(p.X, 100);
  EXPECT_DOUBLE_EQ(p.Y, 75);
}

}  // namespace
}  // namespace zv
