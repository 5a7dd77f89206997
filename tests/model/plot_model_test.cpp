// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/plot_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv {
namespace {

TEST(PlotModel, AnnotationsAreAddedWithDefaultsAndRemovedByIndex) {
  PlotModel m;
  for (const char* t : {"A", "B", "C"}) m.Annotation(m.AddAnnotation()).Text = t;
  EXPECT_EQ(m.AnnotationCount(), 3);
  EXPECT_EQ(m.Annotation(0).FontColor, clWhite);
  EXPECT_EQ(m.Annotation(0).FontPixels, 13);
  m.RemoveAnnotation(1);
  // Removal closes the gap, so "C" moves from index 2 to 1.
  ASSERT_EQ(m.AnnotationCount(), 2);
  EXPECT_EQ(m.Annotation(0).Text, "A");
  EXPECT_EQ(m.Annotation(1).Text, "C");
  EXPECT_THROW(m.RemoveAnnotation(2), std::out_of_range);
  EXPECT_THROW(m.Annotation(-1), std::out_of_range);
  EXPECT_EQ(m.AddAnnotation(), 2);  // the next one takes the next free index
}

TEST(PlotModel, MarkerPositionIsTheSmallestXTruncated) {
  PlotModel m;
  EXPECT_EQ(m.MarkerPos(PlotModel::kCursor1Line), 0u);  // no line yet
  m.SetMarker(PlotModel::kCursor1Line, 8292.9);
  EXPECT_EQ(m.Channel[PlotModel::kCursor1Line].Count(), 2u);
  EXPECT_EQ(m.MarkerPos(PlotModel::kCursor1Line), 8292u);
  m.SetMarker(PlotModel::kCursor2Line, -3.5);
  EXPECT_EQ(m.MarkerPos(PlotModel::kCursor2Line), 0u);
  m.SetMarker(PlotModel::kCursor2Line, 1e12);  // past 32 bits
  EXPECT_EQ(m.MarkerPos(PlotModel::kCursor2Line), 1000000000000u);
  m.SetMarker(PlotModel::kCursor2Line, 1e300);
  EXPECT_EQ(m.MarkerPos(PlotModel::kCursor2Line), uint64_t(1) << 53);
  // The smallest X wherever it lies, past the first block of points.
  PlotChannel& c = m.Channel[PlotModel::kMoveCursorLine];
  for (int i = 0; i < 100; ++i) c.AddXY(1000 - (i == 70 ? 600 : 0) + i, 0);
  EXPECT_EQ(m.MarkerPos(PlotModel::kMoveCursorLine), 470u);
  EXPECT_THROW(m.MarkerPos(PlotModel::kChannelCount), std::out_of_range);
}

TEST(PlotModel, BlocksBoundEveryPointAndFollowClear) {
  PlotChannel c;
  const uint64_t r0 = c.Revision();
  // Even points rise from 0 and odd ones fall from 99, so X is unsorted and a block's bounds
  // cannot be taken from its end points.
  for (int i = 0; i < 70; ++i) c.AddXY(i % 2 ? 100 - i : i, i % 5);
  EXPECT_GT(c.Revision(), r0);
  // Blocks hold 32 points: 32 + 32 + 6.
  ASSERT_EQ(c.Blocks().size(), 3u);
  for (size_t i = 0; i < c.Count(); ++i) {
    const PlotBlock& b = c.Blocks()[i / PlotChannel::kBlockPoints];
    const PlotPoint& p = c.Points()[i];
    EXPECT_TRUE(p.x >= b.MinX && p.x <= b.MaxX && p.y >= b.MinY && p.y <= b.MaxY) << i;
  }
  // Points 64..69: x 64, 35, 66, 33, 68, 31.
  EXPECT_EQ(c.Blocks()[2].MinX, 31);
  EXPECT_EQ(c.Blocks()[2].MaxX, 68);
  const uint64_t r1 = c.Revision();
  c.Clear();
  EXPECT_GT(c.Revision(), r1);
  EXPECT_TRUE(c.Blocks().empty());
  EXPECT_EQ(c.MinX(), 0);
}

TEST(PlotModel, ConvertsDataViewPixelsToAxisPositions) {
  PlotModel m;
  m.XAxis.SetMinSpan(1000, 500);
  EXPECT_DOUBLE_EQ(m.XAtPixel(0, 250), 1000);
  EXPECT_DOUBLE_EQ(m.XAtPixel(125, 250), 1250);
  EXPECT_DOUBLE_EQ(m.XAtPixel(250, 250), 1500);  // the right edge is Max
  EXPECT_DOUBLE_EQ(m.YAtPixel(0, 320), 32);      // the top is Y Max
  EXPECT_DOUBLE_EQ(m.YAtPixel(320, 320), 0);
  // Pixels count downwards while Y grows upwards: 32 - 15 * 32 / 320 = 30.5.
  EXPECT_DOUBLE_EQ(m.YAtPixel(15, 320), 30.5);
  EXPECT_DOUBLE_EQ(m.XAtPixel(7, 0), 1000);  // no view: the axis minimum
}

}  // namespace
}  // namespace zv

namespace zv {
TEST(PlotModel, AQuietLineGivesBackTheStorageOfABusyOne) {
  PlotChannel c;
  c.Reserve(1 << 20);
  for (int i = 0; i < (1 << 20); ++i) c.AddXY(i, i & 1);
  c.Clear();
  c.Reserve(100);
  // Reserving little on an empty channel must give up the room for 1048576 points.
  EXPECT_LT(c.Points().capacity(), size_t(1) << 16);
  // A line that is still in use keeps its points.
  c.AddXY(1, 1);
  c.Reserve(1);
  EXPECT_EQ(c.Count(), 1u);
}
}  // namespace zv
