// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture's channel names in the decoder setups: which names count, how
// a decoder's channel finds its capture channel, and the boxes' texts.
#include <gtest/gtest.h>

#include "decoders/channel_names.h"

namespace zv {
namespace {

TEST(ChannelNames, DecoderChannelsFindTheCaptureChannelOfTheirName) {
  ChannelNames names;
  names.fill("Channel");
  names[0] = "CS";
  names[1] = "clk";
  names[2] = "MOSI ";
  names[4] = "4";  // sigrok's name for a channel it has no name for
  names[5] = "R/W";
  struct Case {
    std::initializer_list<std::string_view> Wanted;
    int Channel;
  } cases[] = {
      {{"cs", "CS#"}, 0},     {{"clk", "CLK"}, 1}, {{"SCK", "CLK"}, 1}, {{"mosi"}, 2},
      {{"miso", "MISO"}, -1}, {{"4"}, -1},         {{"rw"}, 5},         {{"Channel"}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChannelNamed(names, c.Wanted), c.Channel) << *c.Wanted.begin();
  EXPECT_EQ(ChannelBoxText(names, 0), "Channel 1 (CS)");
  EXPECT_EQ(ChannelBoxText(names, 3), "Channel 4");
  EXPECT_EQ(ChannelBoxText(names, 4), "Channel 5");
  EXPECT_FALSE(IsGivenName(""));
  EXPECT_FALSE(IsGivenName("#"));
  EXPECT_TRUE(IsGivenName("数据"));
}

}  // namespace
}  // namespace zv
