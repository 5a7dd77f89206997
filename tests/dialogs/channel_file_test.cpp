// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The channel settings file: its byte layout, the round trip through the
// dialog's context menu, and files that must change nothing.
#include "dialogs/channel_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/channel_set.h"
#include "dialogs_fixture.h"
#include "model/errors.h"

namespace zv::test {
namespace {

class ChannelFile : public DialogTest {
 protected:
  ChannelFile() {
    f.St.Channels.ChnName[0] = "通道";
    f.St.Channels.ChnName[15] = "C16";
    f.St.Channels.ChnValid[3] = 0;
    f.St.Channels.GrpName[0] = "Bus";
    f.St.Channels.GrpName[1] = "计数";
    for (int c : {12, 13, 14, 15}) {
      f.St.Channels.ChnGrp[c] = 2;
      f.St.Channels.ChnValid[c] = 0;
    }
    f.St.Channels.ChnGrp[2] = 1;
    f.St.Channels.ChnValid[2] = 0;
    f.St.Channels.GrpChnCount[0] = 1;
    f.St.Channels.GrpChnCount[1] = 4;
  }
  ChannelSetModel m;
};

TEST_F(ChannelFile, SixteenRecordsOf42Bytes) {
  const std::vector<uint8_t> b = EncodeChannelFile(f.St.Channels);
  ASSERT_EQ(b.size(), 672u);
  // Record 0: shown, "通道" in code page 936, no bus, bus name "Bus".
  const std::vector<uint8_t> r0(b.begin(), b.begin() + 42);
  std::vector<uint8_t> want(42, 0);
  want[0] = 1;
  want[1] = 4;
  want[2] = 0xCD, want[3] = 0xA8, want[4] = 0xB5, want[5] = 0xC0;
  want[21] = 0;
  want[22] = 3, want[23] = 'B', want[24] = 'u', want[25] = 's';
  EXPECT_EQ(r0, want);
  // Record 15 starts at 630: not shown, "C16", bus 2, no bus name.
  EXPECT_EQ(b[630], 0);
  EXPECT_EQ(b[631], 3);
  EXPECT_EQ(b[632], 'C');
  EXPECT_EQ(b[630 + 21], 2);
  EXPECT_EQ(b[630 + 22], 0);
  // Record 1 holds the second bus name.
  EXPECT_EQ(b[42 + 22], 4);
}

TEST_F(ChannelFile, SaveAndOpenRoundTripThroughTheContextMenu) {
  Reload(m, f.St.Channels);
  m.Rows[1].Name = "RX";  // not yet committed: saving commits it
  prompt.SaveAnswers.push_back(Path("a.csf"));
  MenuSaveClick(m, f);
  EXPECT_EQ(prompt.FileDialogs.at(0).Filter, "通道设置文件(*.csf)");
  EXPECT_EQ(prompt.FileDialogs.at(0).DefaultExt, "csf");
  EXPECT_EQ(f.St.Channels.ChnName[1], "RX");
  EXPECT_EQ(Bytes(Path("a.csf")), EncodeChannelFile(f.St.Channels));
  const CaptureState saved = f.St;

  // Another set of tables, stale counts; opening brings the file's back and
  // counts the members of every bus.
  f.St = CaptureState();
  f.St.Channels.GrpChnCount[0] = 9;
  Reload(m, f.St.Channels);
  prompt.OpenAnswers.push_back(Path("a.csf"));
  MenuOpenClick(m, f);
  EXPECT_EQ(f.St.Channels.ChnName, saved.Channels.ChnName);
  EXPECT_EQ(f.St.Channels.ChnValid, saved.Channels.ChnValid);
  EXPECT_EQ(f.St.Channels.ChnGrp, saved.Channels.ChnGrp);
  EXPECT_EQ(f.St.Channels.GrpName, saved.Channels.GrpName);
  EXPECT_EQ(f.St.Channels.GrpChnCount, saved.Channels.GrpChnCount);
  EXPECT_THAT(m.LstGroup, ::testing::ElementsAre("Bus", "计数"));
  EXPECT_EQ(m.Rows[1].Name, "RX");
  EXPECT_EQ(m.Rows[12].Grp, 2);
  EXPECT_EQ(redrawsPosted, 0);

  // Cancelled dialogs do nothing, not even the commit.
  m.Rows[1].Name = "XX";
  MenuSaveClick(m, f);
  MenuOpenClick(m, f);
  EXPECT_EQ(f.St.Channels.ChnName[1], "RX");
  EXPECT_EQ(m.Rows[1].Name, "XX");
}

TEST_F(ChannelFile, ShortOrDamagedFilesChangeNothing) {
  const std::vector<uint8_t> good = EncodeChannelFile(f.St.Channels);
  // The window's text (Chinese for our own refusals, the platform's text
  // as it is) and the command line's.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* shown;
    const char* english;
  };
  const Case cases[] = {
      {"short", [](auto& b) { b.resize(671); }, "Read beyond end of file", "Read beyond end of file"},
      {"empty", [](auto& b) { b.clear(); }, "Read beyond end of file", "Read beyond end of file"},
      {"long", [](auto& b) { b.push_back(0); }, "不是通道设置文件（大小673字节，应为672字节）",
       "Not a channel settings file"},
      {"bus 17", [](auto& b) { b[42 * 5 + 21] = 17; }, "无效的通道设置文件（通道6：总线号17）", "bus number 17"},
      {"name length 20", [](auto& b) { b[42 * 5 + 1] = 20; }, "（通道6：名称长度20）", "(channel 6: name length 20)"},
      {"bus name length 20", [](auto& b) { b[42 * 5 + 22] = 20; }, "总线名称长度20", "bus name length 20"},
      {"shown flag 2", [](auto& b) { b[42 * 5] = 2; }, "显示标志2", "shown flag 2"},
      {"bus without a name",
       [](auto& b) {
         b[42 * 5 + 21] = 3;
         b[42 * 5] = 0;
       },
       "总线3没有名称", "bus 3 has no name"},
      {"bus member shown", [](auto& b) { b[42 * 12] = 1; }, "属于总线2却设为显示", "shown although on bus 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    Write(Path("bad.csf"), bytes);
    CaptureState before;
    before.Channels.ChnName[0] = "Keep";
    f.St = before;
    Reload(m, f.St.Channels);
    m.Rows[1].Name = "Typed";
    prompt.OpenAnswers.push_back(Path("bad.csf"));
    prompt.Clear();
    Guarded(prompt, [&] { MenuOpenClick(m, f); });
    ASSERT_EQ(prompt.Errors.size(), 1u);
    EXPECT_THAT(prompt.Errors[0], ::testing::HasSubstr(c.shown));
    EXPECT_THAT(prompt.Errors[0], ::testing::HasSubstr(Path("bad.csf")));
    EXPECT_THAT([&] { ReadChannelFile(Path("bad.csf")); },
                ::testing::ThrowsMessage<FileError>(::testing::HasSubstr(c.english)));
    EXPECT_EQ(f.St.Channels.ChnName, before.Channels.ChnName);
    EXPECT_EQ(f.St.Channels.ChnGrp, before.Channels.ChnGrp);
    EXPECT_EQ(f.St.Channels.ChnValid, before.Channels.ChnValid);
    EXPECT_EQ(m.Rows[1].Name, "Typed") << "the dialog is not reloaded";
  }
}

TEST_F(ChannelFile, NamesLongerThanTheFieldAreCutToWholeCharacters) {
  f.St.Channels.ChnName[0] = "一二三四五六七八九十";  // 20 bytes in code page 936
  const std::vector<uint8_t> b = EncodeChannelFile(f.St.Channels);
  EXPECT_EQ(b[1], 18);
  const ChannelTable t = ParseChannelFile(b, "x.csf");
  EXPECT_EQ(t.ChnName[0], "一二三四五六七八九");
}

}  // namespace
}  // namespace zv::test
