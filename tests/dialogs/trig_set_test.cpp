// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trigger settings dialog's model: the encoding, ReLoad, ParaActive's
// one-edge rule, OK, and the .tst file.
#include "dialogs/trig_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/trig_file.h"
#include "dialogs_fixture.h"
#include "model/errors.h"

namespace zv::test {
namespace {

// Plays the user of the trigger dialog: the fixture loads the rows from the program state, a test
// ticks rows and picks radios, then presses OK, or saves and opens files through the scripted
// prompter. Two sets of words are compared, m.Working, which the dialog builds, and the masks in
// f.St, which an accepted OK fills. In every word, bit n-1 belongs to channel n.
class TrigSet : public DialogTest {
 protected:
  TrigSet() { FormActivate(m, f.St); }
  void Row(int channel, TrigLevel level, bool en = true) {
    m.Rows[channel - 1].En = en;
    m.Rows[channel - 1].Radio = level;
  }
  TrigWords State() const { return {f.St.Trigger.TrigEnMask, f.St.Trigger.TrigPrevMask, f.St.Trigger.TrigNowMask}; }
  TrigSetModel m;
};

// The words stand in the order enable, previous, now. A level has equal previous and now bits and
// an edge has different ones, so Rising is 0 then 1. An unticked row gives zeros even with Rising
// selected.
TEST(TrigEncoding, OneChannelsBitsForEveryRowSetting) {
  struct Case {
    bool en;
    TrigLevel level;
    TrigWords words;
  } cases[] = {
      {false, TrigLevel::Rising, {0, 0, 0}}, {true, TrigLevel::High, {1, 1, 1}},    {true, TrigLevel::Low, {1, 0, 0}},
      {true, TrigLevel::Rising, {1, 0, 1}},  {true, TrigLevel::Falling, {1, 1, 0}}, {true, TrigLevel::None, {1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeTrigRow(c.en, c.level), c.words) << int(c.level);
}

TEST_F(TrigSet, AfterStartUpNoRowIsActiveAndNoRadioIsSelected) {
  for (const TrigRow& r : m.Rows) {
    EXPECT_FALSE(r.En);
    EXPECT_EQ(r.Radio, TrigLevel::None);
    EXPECT_EQ(r.Label, "Channel");
  }
}

TEST_F(TrigSet, RisingEdgeOnChannel3PlusHighLevelOnChannel1) {
  Row(1, TrigLevel::High);
  Row(3, TrigLevel::Rising);
  EXPECT_TRUE(BtnOKClick(m, f));
  // Enable is bit 0 plus bit 2, 0x0005. The high level sets bit 0 in both other words, the rising
  // edge sets bit 2 in the now word alone.
  EXPECT_EQ(State(), (TrigWords{0x0005, 0x0001, 0x0005}));
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(redrawsPosted, 0);
  // The next showing reads the words back into the rows.
  f.St.Channels.ChnName[2] = "SDA";
  FormActivate(m, f.St);
  EXPECT_EQ(m.Rows[0].Radio, TrigLevel::High);
  EXPECT_EQ(m.Rows[2].Radio, TrigLevel::Rising);
  EXPECT_EQ(m.Rows[2].Label, "SDA");
  EXPECT_FALSE(m.Rows[1].En);
}

TEST_F(TrigSet, TwoEdgesAreRefusedAndTheStateKept) {
  f.St.Trigger.TrigEnMask = 0x0100;  // low level on channel 9 from before
  Row(2, TrigLevel::Rising);
  Row(5, TrigLevel::Falling);
  // Channel 2 rising sets bit 1 of enable and now; channel 5 falling sets bit 4 of enable and
  // previous.
  EXPECT_FALSE(BtnOKClick(m, f));
  EXPECT_THAT(prompt.Messages, ::testing::ElementsAre("不能设置两个或以上通道为沿触发"));
  EXPECT_EQ(State(), (TrigWords{0x0100, 0, 0}));
  // The working words hold the refused setting, built in full.
  EXPECT_EQ(m.Working, (TrigWords{0x0012, 0x0010, 0x0002}));
  // One edge and a level: taken.
  Row(5, TrigLevel::Low);
  // The old 0x0100 is replaced, not merged: it was put into the state after the rows were loaded,
  // so row 9 is unticked.
  EXPECT_TRUE(BtnOKClick(m, f));
  EXPECT_EQ(State(), (TrigWords{0x0012, 0, 0x0002}));
}

TEST_F(TrigSet, EnWithoutARadioIsLowLevelAnUntickedRowsRadioIsNotStored) {
  Row(4, TrigLevel::None);
  Row(6, TrigLevel::Falling, false);
  EXPECT_TRUE(BtnOKClick(m, f));
  // Channel 4 is bit 3. Without a radio its previous and now bits stay 0, the same encoding as a
  // low level, so it reads back as Low.
  EXPECT_EQ(State(), (TrigWords{0x0008, 0, 0}));
  prompt.SaveAnswers.push_back(Path("t.tst"));
  MenuSaveClick(m, f);
  EXPECT_EQ(Bytes(Path("t.tst")), (std::vector<uint8_t>{0x08, 0, 0, 0, 0, 0}));
  FormActivate(m, f.St);
  EXPECT_EQ(m.Rows[3].Radio, TrigLevel::Low);
  EXPECT_EQ(m.Rows[5].Radio, TrigLevel::None) << "ReLoad clears the unticked row";
}

TEST_F(TrigSet, FileWithTwoEdgesOpensShowsBothAndOKRefusesIt) {
  Row(1, TrigLevel::Rising);
  Row(16, TrigLevel::Falling);
  prompt.SaveAnswers.push_back(Path("two.tst"));
  MenuSaveClick(m, f);
  EXPECT_EQ(prompt.FileDialogs.at(0).Filter, "触发设置文件(*.tst)");
  EXPECT_EQ(prompt.FileDialogs.at(0).DefaultExt, "tst");
  // Enable 0x8001, previous 0x8000, now 0x0001, each stored low byte first.
  EXPECT_EQ(Bytes(Path("two.tst")), (std::vector<uint8_t>{0x01, 0x80, 0x00, 0x80, 0x01, 0x00}));
  EXPECT_TRUE(prompt.Messages.empty()) << "saving ignores the edge rule";

  // Reloads the rows from the still empty state, so the edges seen below can only come from the
  // file.
  FormActivate(m, f.St);
  prompt.OpenAnswers.push_back(Path("two.tst"));
  MenuOpenClick(m, f);
  EXPECT_EQ(m.Rows[0].Radio, TrigLevel::Rising);
  EXPECT_EQ(m.Rows[15].Radio, TrigLevel::Falling);
  EXPECT_EQ(State(), TrigWords{}) << "opening changes only the dialog";
  EXPECT_FALSE(BtnOKClick(m, f));
  EXPECT_EQ(State(), TrigWords{});
}

TEST_F(TrigSet, ShortOrLongFilesLeaveTheRowsAsTheyWere) {
  Row(7, TrigLevel::High);
  ParaActive(m);
  const TrigSetModel before = m;
  // A trigger file is exactly six bytes, three 16-bit words. Applied 0xFF bytes would tick channel
  // 1, which the last check would notice.
  for (size_t size : {0u, 5u, 7u}) {
    Write(Path("bad.tst"), std::vector<uint8_t>(size, 0xFF));
    prompt.OpenAnswers.push_back(Path("bad.tst"));
    // Drops the previous round's error so that the count is one for each size; the answer queued
    // just above has to survive it.
    prompt.Clear();
    Guarded(prompt, [&] { MenuOpenClick(m, f); });
    ASSERT_EQ(prompt.Errors.size(), 1u) << size;
    EXPECT_THAT(prompt.Errors[0], ::testing::HasSubstr(Path("bad.tst")));
    EXPECT_EQ(m.Working, before.Working);
    EXPECT_EQ(m.Rows[6].Radio, TrigLevel::High);
    EXPECT_FALSE(m.Rows[0].En);
  }
  EXPECT_THROW(ParseTrigFile(std::vector<uint8_t>(5), "x"), FileError);
  EXPECT_EQ(ParseTrigFile(EncodeTrigFile({0x1234, 0xABCD, 0x8001}), "x"), (TrigWords{0x1234, 0xABCD, 0x8001}));
}

}  // namespace
}  // namespace zv::test
