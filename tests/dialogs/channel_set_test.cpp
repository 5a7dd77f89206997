// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The channel settings dialog's model: bus list rules, delete and moves
// keeping every row on its bus, the check-box rule, Reload and SavePara.
#include "dialogs/channel_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs_fixture.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;

class ChannelSet : public DialogTest {
 protected:
  // Loads the rows from the fixture's state, so each test starts with no buses and can compare
  // rows without a Reload of its own.
  ChannelSet() { Reload(m, f.St.Channels); }
  void Add(const std::string& name) {
    m.EdtGroup = name;
    BtnAddClick(m);
  }
  // The list index counts from 0 and -1 selects nothing, while a row's Grp counts buses from 1 and
  // uses 0 for none.
  void Select(int k) { m.LstGroupIndex = k; }
  ChannelSetModel m;
};

TEST_F(ChannelSet, BusNamesAtMostSixteenNoneEmptyNoExactDuplicates) {
  Add("");
  EXPECT_TRUE(m.LstGroup.empty());
  Add("Data");
  Add("Data");  // exact duplicate: refused
  Add("data");  // other letter case: taken
  EXPECT_THAT(m.LstGroup, ElementsAre("Data", "data"));
  EXPECT_EQ(m.EdtGroup, "data") << "the edit keeps its text";
  // Adds B2 to B15, 14 names on top of the two already listed, which fills the list to exactly 16.
  for (int k = 2; k < 16; ++k) Add("B" + std::to_string(k));
  ASSERT_EQ(m.LstGroup.size(), 16u);
  Add("Seventeen");
  EXPECT_EQ(m.LstGroup.size(), 16u);
  EXPECT_EQ(m.BusBoxItems().size(), 17u);
  EXPECT_EQ(m.BusBoxItems().front(), "<none>");
  // Refused names are dropped silently, with no message box.
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(ChannelSet, ChoosingABusDisablesTheCheckBoxNoneEnablesItUnticked) {
  Add("A");
  SelectRowBus(m, 2, 1);
  EXPECT_FALSE(m.Rows[2].Valid);
  EXPECT_FALSE(m.Rows[2].ValidEnabled);
  EXPECT_TRUE(m.Rows[3].Valid);
  SelectRowBus(m, 2, 0);
  EXPECT_FALSE(m.Rows[2].Valid);
  EXPECT_TRUE(m.Rows[2].ValidEnabled);
  // With one bus only 0 and 1 are valid choices.
  SelectRowBus(m, 2, 2);  // no such bus: nothing changes
  EXPECT_EQ(m.Rows[2].Grp, 0);
}

TEST_F(ChannelSet, DeletingBFreesItsChannelsAndRenumbersC) {
  for (const char* n : {"A", "B", "C"}) Add(n);
  SelectRowBus(m, 0, 1);  // channel 1 on A
  SelectRowBus(m, 2, 2);  // channels 3 and 4 on B
  SelectRowBus(m, 3, 2);
  SelectRowBus(m, 4, 3);  // channel 5 on C
  // List index 1 is B, which the rows know as bus 2.
  Select(1);
  BtnDelClick(m);
  EXPECT_THAT(m.LstGroup, ElementsAre("A", "C"));
  for (int row : {2, 3}) {
    EXPECT_EQ(m.Rows[row].Grp, 0);
    EXPECT_TRUE(m.Rows[row].Valid);
    EXPECT_TRUE(m.Rows[row].ValidEnabled);
  }
  // C was bus 3 and moves down to 2 when B goes; the row's number has to follow or it would point
  // past the list.
  EXPECT_EQ(m.Rows[4].Grp, 2);
  EXPECT_FALSE(m.Rows[4].ValidEnabled);
  BtnOKClick(m, f);
  EXPECT_EQ(redrawsPosted, 1);
  // The state keeps 16 name slots; those past the last bus are written empty.
  EXPECT_THAT(f.St.Channels.GrpName, ElementsAre("A", "C", "", "", "", "", "", "", "", "", "", "", "", "", "", ""));
  EXPECT_EQ(f.St.Channels.ChnGrp[2], 0);
  EXPECT_EQ(f.St.Channels.ChnGrp[3], 0);
  EXPECT_EQ(f.St.Channels.ChnGrp[4], 2);
  // One channel each on A and C; the two freed from B count nowhere.
  EXPECT_THAT(f.St.Channels.GrpChnCount, ElementsAre(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(f.St.Channels.ChnValid[0], 0);
  EXPECT_EQ(f.St.Channels.ChnValid[2], 1);
  // Without a selection delete does nothing.
  BtnDelClick(m);
  EXPECT_EQ(m.LstGroup.size(), 2u);
}

TEST_F(ChannelSet, MovesKeepEveryRowOnItsBusAndTheMovedBusSelected) {
  Add("A");
  Add("B");
  SelectRowBus(m, 0, 1);
  SelectRowBus(m, 1, 2);
  Select(0);
  BtnDownClick(m);
  EXPECT_THAT(m.LstGroup, ElementsAre("B", "A"));
  // The move swaps the two list entries, so numbers 1 and 2 are swapped in the rows as well.
  EXPECT_EQ(m.Rows[0].Grp, 2);  // still A
  EXPECT_EQ(m.Rows[1].Grp, 1);  // still B
  // The selection follows A to index 1, which lets the next click move it back without selecting
  // again.
  EXPECT_EQ(m.LstGroupIndex, 1);
  BtnUpClick(m);
  EXPECT_THAT(m.LstGroup, ElementsAre("A", "B"));
  EXPECT_EQ(m.Rows[0].Grp, 1);
  EXPECT_EQ(m.Rows[1].Grp, 2);
  EXPECT_EQ(m.LstGroupIndex, 0);
}

TEST_F(ChannelSet, FirstCannotMoveUpLastCannotMoveDownOneBusNeither) {
  Add("A");
  // A single bus is both first and last, so neither button may move it.
  Select(0);
  BtnUpClick(m);
  BtnDownClick(m);
  EXPECT_THAT(m.LstGroup, ElementsAre("A"));
  Add("B");
  Add("C");
  Select(0);
  BtnUpClick(m);
  Select(2);
  BtnDownClick(m);
  Select(-1);
  BtnUpClick(m);
  BtnDownClick(m);
  EXPECT_THAT(m.LstGroup, ElementsAre("A", "B", "C"));
}

TEST_F(ChannelSet, ReloadShowsTheStateAndSaveParaCommitsIt) {
  f.St.Channels.ChnName[0] = "TX";
  f.St.Channels.ChnName[5] = "VeryLongName12";  // a file can bring 19 characters: shown whole
  f.St.Channels.ChnValid[1] = 0;
  f.St.Channels.GrpName[0] = "Cnt";
  // Channels 13 to 16 go on bus 1, but GrpChnCount is left alone: SavePara has to arrive at the 4
  // checked below by counting rows.
  for (int c : {12, 13, 14, 15}) {
    f.St.Channels.ChnGrp[c] = 1;
    f.St.Channels.ChnValid[c] = 0;
  }
  // Bus 5 takes its name from GrpName[4], which is empty here.
  f.St.Channels.ChnGrp[7] = 5;  // bus with no name, as a foreign file brings it
  f.St.Channels.ChnValid[7] = 0;
  Reload(m, f.St.Channels);
  EXPECT_THAT(m.LstGroup, ElementsAre("Cnt"));
  EXPECT_EQ(m.Rows[0].Name, "TX");
  EXPECT_EQ(m.Rows[5].Name, "VeryLongName12");
  EXPECT_FALSE(m.Rows[1].Valid);
  EXPECT_TRUE(m.Rows[1].ValidEnabled);
  EXPECT_EQ(m.Rows[12].Grp, 1);
  EXPECT_FALSE(m.Rows[12].ValidEnabled);
  EXPECT_EQ(m.Rows[7].Grp, 0) << "an unnamed bus selects <none>";
  EXPECT_TRUE(m.Rows[7].ValidEnabled);
  m.Rows[2].Name = "SDA";
  SavePara(m, f.St.Channels);
  EXPECT_EQ(f.St.Channels.ChnName[2], "SDA");
  EXPECT_EQ(f.St.Channels.ChnName[5], "VeryLongName12");
  // Reload turned the unnamed bus into 0 in the row, so saving writes 0 over the 5 and bus 5
  // counts no members.
  EXPECT_EQ(f.St.Channels.ChnGrp[7], 0);
  EXPECT_EQ(f.St.Channels.GrpChnCount[0], 4);
  EXPECT_EQ(f.St.Channels.GrpChnCount[4], 0);
  EXPECT_EQ(redrawsPosted, 0) << "only OK posts the redraw";
}

}  // namespace
}  // namespace zv::test
