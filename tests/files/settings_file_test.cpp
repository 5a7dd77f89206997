// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Settings files and default.dsf.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>

#include "common/capture_edit.h"
#include "files/files_fixture.h"
#include "files/settings_file.h"
#include "model/errors.h"

namespace zv::test {
namespace {

using ::testing::HasSubstr;

// Points XDG_CONFIG_HOME at a folder under the fixture's path for the length of each test, so
// saving or loading default.dsf does not touch the settings of the user running the tests.
class SettingsFileTest : public FilesTest {
 protected:
  SettingsFileTest() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. An
    // unset variable is kept as an empty string and restored as such, which the XDG rules treat
    // like unset.
    oldConfig = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  }
  ~SettingsFileTest() override { ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1); }

  // The window state the golden settings file was made from.
  void GoldenState() {
    // The values have to match settings.golden byte for byte. The seven switches alternate between
    // false and true, so two neighbours written in the wrong order change the file.
    f.TbCmbFre.ItemIndex = 19;
    f.EdtTrigPst.Text = "3";
    f.EdtAddrEnd.Text = "16";
    f.MenuStaTime = false;
    f.MenuStaCoor = true;
    f.MenuStaAll = false;
    f.MenuStaZero = true;
    f.MenuStaTrig = false;
    f.ChbFilter = true;
    f.ChbContinue = false;
    f.CmbFreqChn.ItemIndex = 5;
    // The fraction checks the conversion to whole numbers: the edges 1000.7 and 2000.7 are stored
    // as 1000 and 2000.
    f.PlotLogic.XAxis.SetMinSpan(1000.7, 1000);
  }
  // Compares the form with a copy taken before the action. redrawsPosted counts from the start of
  // the test, so this fits only tests in which no load has succeeded yet.
  void ExpectUntouched(const MainForm& before) {
    EXPECT_EQ(f.TbCmbFre.ItemIndex, before.TbCmbFre.ItemIndex);
    EXPECT_EQ(f.EdtTrigPst.Text, before.EdtTrigPst.Text);
    EXPECT_EQ(f.EdtAddrEnd.Text, before.EdtAddrEnd.Text);
    EXPECT_EQ(f.MenuStaCoor, before.MenuStaCoor);
    EXPECT_EQ(f.ChbFilter, before.ChbFilter);
    EXPECT_EQ(f.CmbFreqChn.ItemIndex, before.CmbFreqChn.ItemIndex);
    EXPECT_EQ(f.St.AddrEnd, before.St.AddrEnd);
    EXPECT_EQ(f.St.TrigPst, before.St.TrigPst);
    EXPECT_EQ(f.PlotLogic.XAxis.Min, before.PlotLogic.XAxis.Min);
    EXPECT_EQ(f.StbInf.Panel, before.StbInf.Panel);
    EXPECT_EQ(redrawsPosted, 0);
  }
  std::string oldConfig;
};

TEST_F(SettingsFileTest, SixteenEqualRecordsInTheGoldenLayout) {
  GoldenState();
  // The answer is queued before the click because the handler asks for the path while it runs;
  // with no answer queued the dialog counts as cancelled.
  prompt.SaveAnswers.push_back(Path("s.msf"));
  MenuSetSaveClick(f);
  ASSERT_EQ(prompt.FileDialogs.size(), 1u);
  EXPECT_EQ(prompt.FileDialogs[0].Filter, "设置文件(*.msf)");
  EXPECT_EQ(prompt.FileDialogs[0].DefaultExt, "msf");
  const std::vector<uint8_t> b = Bytes(Path("s.msf"));
  // 912 is 16 records of 57 bytes. The assertion ends the test on another length, since the lines
  // below index into the bytes.
  ASSERT_EQ(b.size(), 912u);
  EXPECT_TRUE(b == Fixture("settings.golden"));
  for (size_t r = 1; r < 16; ++r) EXPECT_TRUE(std::equal(b.begin(), b.begin() + 57, b.begin() + 57 * r)) << r;
  // Byte 0 is the index of the period box. Each text takes 20 bytes, its length and then room for
  // 19 characters: the trigger position from byte 1, the depth from byte 21.
  EXPECT_EQ(b[0], 19);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], '3');
  EXPECT_EQ(b[21], 2);
  EXPECT_EQ(b[22], '1');
  EXPECT_EQ(b[23], '6');
  // Bytes 41 to 47 are the seven switches in the order GoldenState sets them, and byte 48 is the
  // frequency channel, 5.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 41, b.begin() + 49), (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 5}));
  // Two 32-bit numbers, low byte first, give the left and right edge of the plot: E8 03 is 3 * 256
  // + 232 = 1000.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 49, b.begin() + 57),
            (std::vector<uint8_t>{0xE8, 0x03, 0, 0, 0xD0, 0x07, 0, 0}));  // 1000, 2000
}

TEST_F(SettingsFileTest, LoadingBringsBackTheSettingsAndTheWindowButNotTheCapture) {
  Write(Path("s.msf"), Fixture("settings.golden"));
  // The channel name, trigger mask, sample and capture period are no part of a settings file. They
  // get recognisable values here so that a load which resets them is noticed below.
  f.St.Channels.ChnName[0] = "Mine";
  f.St.Trigger.TrigEnMask = 7;
  test::Samples(f.St)[9] = 9;
  test::SetCapturePeriod(f.St, 2);
  prompt.OpenAnswers.push_back(Path("s.msf"));
  MenuSetLoadClick(f);
  EXPECT_EQ(prompt.FileDialogs.at(0).Filter, "设置文件(*.msf)");
  EXPECT_EQ(f.TbCmbFre.ItemIndex, 19);
  EXPECT_EQ(f.EdtTrigPst.Text, "3");
  EXPECT_EQ(f.EdtAddrEnd.Text, "16");
  EXPECT_FALSE(f.MenuStaTime);
  EXPECT_TRUE(f.MenuStaCoor);
  EXPECT_TRUE(f.MenuStaZero);
  EXPECT_FALSE(f.MenuStaTrig);
  EXPECT_TRUE(f.ChbFilter);
  EXPECT_FALSE(f.ChbContinue);
  EXPECT_EQ(f.CmbFreqChn.ItemIndex, 5);
  // The boxes count in units of 1024 samples: "3" puts the trigger at 3072, and "16" makes the
  // last address 16 * 1024 - 1 = 16383.
  EXPECT_EQ(f.St.TrigPst, 3u * 1024);
  EXPECT_EQ(f.St.AddrEnd, 16u * 1024 - 1);
  EXPECT_EQ(f.PlotLogic.XAxis.Min, 1000);
  // The file holds the right edge, not the width, so the span is worked out as 2000 - 1000.
  EXPECT_EQ(f.PlotLogic.XAxis.Span, 1000);
  EXPECT_EQ(redrawsPosted, 1);
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: 0");  // status bar refreshed: coordinates from 0
  EXPECT_EQ(f.St.Channels.ChnName[0], "Mine");
  EXPECT_EQ(f.St.Trigger.TrigEnMask, 7);
  EXPECT_EQ(test::Words(f.St)[9], 9);
  EXPECT_EQ(test::CapturePeriodIndex(f.St), 2);  // the capture keeps its own period
}

TEST_F(SettingsFileTest, BadFilesAreRefusedBeforeAnyRecordIsApplied) {
  const std::vector<uint8_t> good = Fixture("settings.golden");
  // Returns a copy of the good file with bytes replaced at 57 * record + at. Records count from 0
  // here but from 1 in the messages, so inRecord(3, 48, ...) changes byte 219 and is reported as
  // record 4.
  auto inRecord = [&](size_t record, size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(57 * record + at));
    return b;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    std::string why;
  };
  // The fault in the sixteenth record shows that the whole file is checked before the first record
  // is applied. The texts are given as length then characters: '0001' is refused for its four
  // characters although its value would fit, and '16' because the trigger must lie below the
  // golden depth of 16.
  const Case cases[] = {
      {std::vector<uint8_t>(good.begin(), good.begin() + 57), "57 bytes long, not 912"},  // a single record
      {std::vector<uint8_t>(good.begin(), good.end() - 1), "911 bytes long"},
      {inRecord(15, 0, {21}), "record 16, sample-period index 21 is outside 0..20"},
      {inRecord(3, 48, {17}), "record 4, frequency channel 17 is outside 0..16"},
      {inRecord(0, 21, {3, '6', '0', '0'}), "record 1, depth text '600' is outside 1..512"},
      {inRecord(0, 1, {2, '1', '6'}), "trigger-position text '16' is not below the depth 16"},
      {inRecord(1, 21, {20}), "record 2, the depth text claims 20 characters in a field of 19"},
      {inRecord(0, 1, {4, '0', '0', '0', '1'}), "longer than the box's 3 characters"},
  };
  // Both texts differ from the golden 3 and 16; otherwise a record applied by mistake would leave
  // the boxes looking untouched.
  f.EdtTrigPst.Text = "8";
  f.EdtAddrEnd.Text = "512";
  for (const Case& c : cases) {
    // Names the case in failures raised inside ExpectUntouched too, which on their own would only
    // point into that helper.
    SCOPED_TRACE(c.why);
    Write(Path("bad.msf"), c.bytes);
    const MainForm before = f;
    prompt.OpenAnswers.push_back(Path("bad.msf"));
    try {
      MenuSetLoadClick(f);
      ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.why));
      EXPECT_THAT(e.what(), HasSubstr(Path("bad.msf")));
    }
    // Runs after the exception has been caught, so it sees the form as the failed load left it.
    ExpectUntouched(before);
  }
}

TEST_F(SettingsFileTest, DefaultLivesInTheConfigurationFolder) {
  EXPECT_EQ(DefaultSettingsPath(), Path("config") + "/zorvane/default.dsf");
  const char* home = std::getenv("HOME");
  // HOME is copied before it is overwritten; afterwards the pointer home is only tested for null,
  // to tell an unset variable from an empty one.
  const std::string oldHome = home ? home : "";
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
  ::setenv("HOME", Path("home").c_str(), 1);
  EXPECT_EQ(DefaultSettingsPath(), Path("home") + "/.config/zorvane/default.dsf");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), Path("home") + "/.config/zorvane/default.dsf");
  // The fixture restores only XDG_CONFIG_HOME, so HOME has to be put back here, or removed if it
  // was not set, before other tests run in this process.
  if (home) ::setenv("HOME", oldHome.c_str(), 1);
  else ::unsetenv("HOME");
}

TEST_F(SettingsFileTest, SaveAsDefaultCreatesTheFolderAndStartUpAppliesIt) {
  GoldenState();
  MenuSetDefClick(f);
  EXPECT_TRUE(prompt.FileDialogs.empty());
  const std::string path = Path("config") + "/zorvane/default.dsf";
  EXPECT_TRUE(Bytes(path) == Fixture("settings.golden"));
  struct stat st {};
  ASSERT_EQ(::stat((Path("config") + "/zorvane").c_str(), &st), 0);
  // The mask leaves the permission bits alone: the folder that was created is open to its owner
  // only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A second form stands for the next start of the program. It gets its own redraw counter, so the
  // values and the redraw can only come from the file.
  MainForm g;
  int redraws = 0;
  g.PostPlotRedraw = [&] { ++redraws; };
  MenuLoadDefault(g);
  EXPECT_EQ(g.EdtAddrEnd.Text, "16");
  EXPECT_TRUE(g.MenuStaCoor);
  EXPECT_EQ(g.PlotLogic.XAxis.Min, 1000);
  EXPECT_EQ(redraws, 1);
}

TEST_F(SettingsFileTest, WithoutDefaultStartUpOnlyRefreshesTheStatusBar) {
  f.StbInf.Panel[0] = "stale";
  // Taken after the stale text is set. ExpectUntouched would not fit here, because it also
  // compares the status bar, which this call has to rewrite.
  const MainForm before = f;
  MenuLoadDefault(f);
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: -163840ns");
  EXPECT_EQ(f.EdtAddrEnd.Text, before.EdtAddrEnd.Text);
  EXPECT_EQ(f.TbCmbFre.ItemIndex, before.TbCmbFre.ItemIndex);
  EXPECT_EQ(redrawsPosted, 0);
  // Looking for a default that does not exist must not create its folder; only saving does that.
  EXPECT_FALSE(fs::exists(Path("config")));
}

TEST_F(SettingsFileTest, ADamagedDefaultIsAnErrorAndChangesNothing) {
  fs::create_directories(Path("config") + "/zorvane");
  // 100 bytes cannot be 16 records of 57, so the file is refused by its length. Unlike a missing
  // default, a damaged one throws, with the file name in the message.
  Write(Path("config") + "/zorvane/default.dsf", std::vector<uint8_t>(100, 0));
  const MainForm before = f;
  EXPECT_THAT([&] { MenuLoadDefault(f); }, ::testing::ThrowsMessage<FileError>(HasSubstr("default.dsf")));
  ExpectUntouched(before);
}

TEST_F(SettingsFileTest, CancelledDialogsDoNothing) {
  // No answers are queued, so both dialogs are recorded but return no path: nothing is written and
  // no redraw is posted.
  MenuSetSaveClick(f);
  MenuSetLoadClick(f);
  EXPECT_EQ(prompt.FileDialogs.size(), 2u);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(redrawsPosted, 0);
}

}  // namespace
}  // namespace zv::test
