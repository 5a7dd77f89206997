// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/value_display.h"

#include "common/capture_edit.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

// Which display row each label lands on; where a row's labels sit on the
// screen is the label column's GUI test.
class ValueDisplayTest : public ViewTest {
 protected:
  int Top(int row) const { return LabelTop(f.PlotTop, f.PlotHeight, row); }
};

// Sample 77 has just bit 2 set, so index 2 reads 1 and index 11 reads 0. Captions number from 1,
// which keeps the two channels named Clock apart.
TEST_F(ValueDisplayTest, ChannelLabelsShowNumberNameAndLevel) {
  f.St.Channels.ChnName[2] = "Clock";
  f.St.Channels.ChnName[11] = "Clock";
  test::Samples(f.St)[77] = uint16_t(1u << 2);
  ValueDisplay(f, 77);
  EXPECT_EQ(f.St.ChannelLabel[2].Caption, "03.Clock");
  EXPECT_EQ(f.St.ChannelLabel[11].Caption, "12.Clock");
  EXPECT_EQ(f.St.ValueLabel[2].Caption, "Val.1");
  EXPECT_EQ(f.St.ValueLabel[11].Caption, "Val.0");
  EXPECT_EQ(f.St.ChannelLabel[2].FontColor, clGreen);
  for (int k : {0, 2, 15}) {
    EXPECT_EQ(f.St.ChannelLabel[k].Top, Top(k));
    EXPECT_EQ(f.St.ValueLabel[k].Top, Top(k));
    EXPECT_TRUE(f.St.ValueLabel[k].Visible);
  }
}

// Channels 3 to 8 share one row, so the rows are channel 1, channel 2, the bus, then channel 9 on
// row 3. The labels of the other members are hidden, as are those of channel 10, which is neither
// shown nor in a bus.
TEST_F(ValueDisplayTest, BusShowsItsNameAndValueOnTheLowestMember) {
  ShowOnly({1, 2, 9});
  MakeBus(1, {3, 4, 5, 6, 7, 8}, "Data");
  // The shift by 2 puts the value on bits 2 to 7, the bits of channels 3 to 8, with channel 3 as
  // the lowest bit of the bus.
  test::Samples(f.St)[10] = uint16_t(0x2A << 2);
  ValueDisplay(f, 10);
  EXPECT_EQ(f.St.ChannelLabel[2].Caption, "Data");
  EXPECT_EQ(f.St.ValueLabel[2].Caption, "Val.2Ah");
  EXPECT_EQ(f.St.ChannelLabel[2].FontColor, clActiveCaption);
  EXPECT_EQ(f.St.ValueLabel[2].FontColor, clActiveCaption);
  EXPECT_EQ(f.St.ChannelLabel[2].Top, Top(2));
  for (int i = 3; i <= 7; ++i) {
    EXPECT_FALSE(f.St.ChannelLabel[i].Visible) << i;
    EXPECT_FALSE(f.St.ValueLabel[i].Visible) << i;
  }
  EXPECT_EQ(f.St.ChannelLabel[8].Caption, "09.Channel");
  EXPECT_EQ(f.St.ChannelLabel[8].Top, Top(3));
  EXPECT_FALSE(f.St.ChannelLabel[9].Visible);
}

// One hex digit stands for up to four channels: nine need three digits, hence 005, and one needs a
// single digit. Rows follow the lowest member and not the group number, so group 2 comes above
// group 1.
TEST_F(ValueDisplayTest, BusValueDigitsFollowItsWidth) {
  ShowOnly({});
  MakeBus(1, {16}, "One");
  MakeBus(2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "Nine");
  test::Samples(f.St)[0] = 0x8005;
  ValueDisplay(f, 0);
  EXPECT_EQ(f.St.ValueLabel[0].Caption, "Val.005h");
  EXPECT_EQ(f.St.ChannelLabel[0].Top, Top(0));
  EXPECT_EQ(f.St.ValueLabel[15].Caption, "Val.1h");
  EXPECT_EQ(f.St.ValueLabel[15].Top, Top(1));
}

}  // namespace
}  // namespace zv::test
