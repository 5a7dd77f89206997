// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture data file: byte layout, round trip, and opening all or nothing.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "common/capture_edit.h"
#include "files/capture_file.h"
#include "files/data_commands.h"
#include "files/files_fixture.h"
#include "model/errors.h"
#include "tests/common/scripted_prompter.h"

namespace zv::test {
namespace {

using ::testing::HasSubstr;

// Checks the capture data file as exact bytes and by what opening it does to a form. GoldenState
// fills the form, FromForm collects it into a CaptureFile and EncodeCaptureFile lays it out; tests
// then compare the bytes, damage them, or write and open them again. The layout is a period byte,
// two 5-byte texts, 16 records of 43 bytes from offset 11, three trigger masks from 699 and the
// samples from 705. Refused opens must leave the form alone, and failed saves the old file.
class CaptureFileTest : public FilesTest {
 protected:
  // The state the golden header was made from.
  void GoldenState() {
    f.TbCmbFre.ItemIndex = 3;  // "100ns"
    f.EdtTrigPst.Text = "8";
    f.EdtAddrEnd.Text = "64";
    f.St.Channels.ChnName[0] = "CLK";
    f.St.Channels.ChnName[1] = "数据";
    MakeBus(1, {2, 3, 5}, "Bus");
    f.St.Channels.ChnValid[15] = 0;
    f.St.Trigger.TrigEnMask = 0x1234;
    f.St.Trigger.TrigPrevMask = 0x00FF;
    f.St.Trigger.TrigNowMask = 0xA55A;
    test::Samples(f.St)[0] = 0x0001;
    test::Samples(f.St)[1] = 0x8002;
    test::Samples(f.St)[kSampleWords - 1] = 0xBEEF;
  }
  // Fills f itself, so a test that needs another form afterwards has to reset f.
  std::vector<uint8_t> GoldenBytes() {
    GoldenState();
    return EncodeCaptureFile(FromForm(f));
  }
  // Opening a damaged file: error naming the file, nothing changed.
  void ExpectOpenRefused(const std::vector<uint8_t>& bytes, const std::string& why) {
    const std::string path = Path("bad.dat");
    Write(path, bytes);
    const MainForm before = f;
    try {
      OpenDataFile(f, path);
      // Reached only when nothing was thrown. It records the failure without returning, so the
      // comparisons below still show what the open changed.
      ADD_FAILURE() << "opened: " << why;
    } catch (const FileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(why));
      EXPECT_THAT(e.what(), HasSubstr(path));
    }
    EXPECT_EQ(f.TbCmbFre.ItemIndex, before.TbCmbFre.ItemIndex);
    EXPECT_EQ(f.EdtTrigPst.Text, before.EdtTrigPst.Text);
    EXPECT_EQ(f.EdtAddrEnd.Text, before.EdtAddrEnd.Text);
    EXPECT_EQ(f.St.Channels.ChnName, before.St.Channels.ChnName);
    EXPECT_EQ(f.St.Channels.ChnGrp, before.St.Channels.ChnGrp);
    EXPECT_EQ(f.St.Trigger.TrigEnMask, before.St.Trigger.TrigEnMask);
    EXPECT_EQ(f.St.AddrEnd, before.St.AddrEnd);
    EXPECT_EQ(f.St.TrigPst, before.St.TrigPst);
    EXPECT_EQ(test::CapturePeriodIndex(f.St), test::CapturePeriodIndex(before.St));
    // Compared inside EXPECT_TRUE, so a mismatch does not print the sample words.
    EXPECT_TRUE(test::Words(f.St) == test::Words(before.St));
    // Counts from the start of the test, so nothing before this call may have posted a redraw.
    EXPECT_EQ(redrawsPosted, 0);
  }
};

TEST_F(CaptureFileTest, LayoutMatchesTheGoldenHeaderFieldByField) {
  const std::vector<uint8_t> b = GoldenBytes();
  // 705 header bytes plus 524288 samples of 2 bytes: 705 + 1048576 = 1049281.
  ASSERT_EQ(b.size(), 1049281u);
  const std::vector<uint8_t> golden = Fixture("capture_header.golden");
  // std::equal takes its length from the golden file, so an empty one would match anything; the
  // size is therefore asserted first.
  ASSERT_EQ(golden.size(), 705u);
  EXPECT_TRUE(std::equal(golden.begin(), golden.end(), b.begin()));

  EXPECT_EQ(b[0], 3);
  // A text is a count byte followed by room for four characters, with zeros after the last one
  // used.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1, b.begin() + 6), (std::vector<uint8_t>{1, '8', 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 6, b.begin() + 11), (std::vector<uint8_t>{2, '6', '4', 0, 0}));
  // Record i holds channel i+1 and also bus i+1, which need not belong together. Bytes 0 to 19 are
  // the channel's name, 20 its shown flag, 21 the bus's channel count, 22 to 41 the bus's name and
  // 42 the bus the channel is in. The bus of channel 5 is thus at 11 + 43 * 4 + 42 = 225.
  auto rec = [&](int i, size_t at) { return b[11 + 43 * size_t(i) + at]; };
  EXPECT_EQ(rec(0, 0), 3);  // "CLK"
  EXPECT_EQ(rec(0, 1), 'C');
  EXPECT_EQ(rec(1, 0), 4);  // "数据": two code page 936 characters
  EXPECT_EQ(rec(1, 1), 0xCA);
  EXPECT_EQ(rec(1, 2), 0xFD);
  EXPECT_EQ(rec(0, 20), 1);  // ChnValid
  EXPECT_EQ(rec(1, 20), 0);
  EXPECT_EQ(rec(0, 21), 3);  // GrpChnCount of bus 1
  EXPECT_EQ(rec(0, 22), 3);  // GrpName "Bus"
  EXPECT_EQ(rec(0, 23), 'B');
  EXPECT_EQ(rec(4, 42), 1);  // ChnGrp of channel 5
  EXPECT_EQ(rec(15, 20), 0);
  // A name of 7 characters takes 8 bytes of its field; the rest is zero.
  EXPECT_EQ(rec(2, 0), 7);
  for (size_t k = 8; k < 20; ++k) EXPECT_EQ(rec(2, k), 0) << k;
  // The masks start at 699, 701 and 703 in the order enable, previous, now, low byte first: 0x1234
  // is stored as 0x34, 0x12.
  EXPECT_EQ(b[699], 0x34);
  EXPECT_EQ(b[700], 0x12);
  EXPECT_EQ(b[701], 0xFF);
  EXPECT_EQ(b[704], 0xA5);
  EXPECT_EQ(b[705], 0x01);  // sample 0
  EXPECT_EQ(b[707], 0x02);  // sample 1, little-endian
  EXPECT_EQ(b[708], 0x80);
  // Sample i is at 705 + 2 * i, so the last one is at 705 + 1048574 = 1049279.
  EXPECT_EQ(b[1049279], 0xEF);  // sample 524287: beyond the 64K depth, stored too
  EXPECT_EQ(b[1049280], 0xBE);
}

TEST_F(CaptureFileTest, SaveThenOpenGivesBackEverythingAndTheDepthFromTheTexts) {
  GoldenState();
  f.TbCmbFre.ItemIndex = 19;  // "外部上升沿"
  f.EdtTrigPst.Text = "8";
  f.EdtAddrEnd.Text = "512";
  const MainForm saved = f;
  prompt.SaveAnswers.push_back(Path("cap.dat"));
  SaveData(f);
  ASSERT_EQ(prompt.FileDialogs.size(), 1u);
  EXPECT_EQ(prompt.FileDialogs[0].Filter, "数据文件(*.dat)");
  EXPECT_EQ(prompt.FileDialogs[0].DefaultExt, "dat");
  EXPECT_EQ(fs::file_size(Path("cap.dat")), 1049281u);

  // A second form with a prompter of its own, so the golden values found in it can only have come
  // from the file.
  MainForm g;
  ScriptedPrompter gp;
  int redraws = 0;
  g.Prompt = &gp;
  g.PostPlotRedraw = [&] { ++redraws; };
  gp.OpenAnswers.push_back(Path("cap.dat"));
  OpenData(g);
  EXPECT_EQ(gp.FileDialogs.at(0).Filter, "数据文件(*.dat)");
  EXPECT_EQ(g.TbCmbFre.ItemIndex, 19);
  EXPECT_EQ(test::CapturePeriodIndex(g.St), 19);
  EXPECT_EQ(g.EdtTrigPst.Text, "8");
  EXPECT_EQ(g.EdtAddrEnd.Text, "512");
  // Both texts count units of 1024 samples: 8 * 1024 = 8192 for the trigger position, and 512 *
  // 1024 - 1 = 524287 for the last address.
  EXPECT_EQ(g.St.TrigPst, 8192u);
  EXPECT_EQ(g.St.AddrEnd, 524287u);
  EXPECT_EQ(g.St.Channels.ChnName, saved.St.Channels.ChnName);
  EXPECT_EQ(g.St.Channels.ChnValid, saved.St.Channels.ChnValid);
  EXPECT_EQ(g.St.Channels.GrpChnCount, saved.St.Channels.GrpChnCount);
  EXPECT_EQ(g.St.Channels.GrpName, saved.St.Channels.GrpName);
  EXPECT_EQ(g.St.Channels.ChnGrp, saved.St.Channels.ChnGrp);
  EXPECT_EQ(g.St.Trigger.TrigEnMask, 0x1234);
  EXPECT_EQ(g.St.Trigger.TrigPrevMask, 0x00FF);
  EXPECT_EQ(g.St.Trigger.TrigNowMask, 0xA55A);
  EXPECT_TRUE(test::Words(g.St) == test::Words(saved.St));
  EXPECT_EQ(redraws, 1);
  // Picking the external clock by hand switches the status bar to
  // coordinates; opening a file that names it does not.
  EXPECT_TRUE(g.MenuStaTime);
  EXPECT_FALSE(g.MenuStaCoor);
  EXPECT_TRUE(gp.Errors.empty());
}

TEST_F(CaptureFileTest, OpeningSetsTheDepthFromTheFile) {
  GoldenState();
  WriteCaptureFile(Path("d64.dat"), FromForm(f));
  MainForm g;
  g.Prompt = &prompt;
  g.EdtAddrEnd.Text = "512";
  OpenDataFile(g, Path("d64.dat"));
  EXPECT_EQ(g.EdtAddrEnd.Text, "64");
  // The file's 64 wins over the 512 in the box: 64 * 1024 - 1 = 65535.
  EXPECT_EQ(g.St.AddrEnd, 65535u);
  EXPECT_EQ(test::CapturePeriodIndex(g.St), 3);
}

TEST_F(CaptureFileTest, TheFileNamesThePeriodTheSamplesWereTakenWith) {
  f.TbCmbFre.ItemIndex = 2;  // nothing captured yet: the box's period
  EXPECT_EQ(FromForm(f).PeriodIndex, 2);
  test::SetCapturePeriod(f.St, 6);  // captured at "1us", the box since set to "50ns"
  EXPECT_EQ(FromForm(f).PeriodIndex, 6);
}

TEST_F(CaptureFileTest, CancelledDialogsDoNothing) {
  // No answers are queued, so the prompter acts as if the user cancelled; both dialogs are still
  // counted as shown.
  SaveData(f);
  OpenData(f);
  EXPECT_EQ(prompt.FileDialogs.size(), 2u);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(redrawsPosted, 0);
}

TEST_F(CaptureFileTest, AReadOnlyFileOpensNormally) {
  GoldenState();
  WriteCaptureFile(Path("ro.dat"), FromForm(f));
  // Without write permission even for the owner, an open that asked for write access would fail
  // for an ordinary user.
  fs::permissions(Path("ro.dat"), fs::perms::owner_read | fs::perms::group_read);
  MainForm g;
  g.Prompt = &prompt;
  OpenDataFile(g, Path("ro.dat"));
  EXPECT_EQ(g.St.Channels.ChnName[0], "CLK");
  EXPECT_EQ(test::Words(g.St)[kSampleWords - 1], 0xBEEF);
}

TEST_F(CaptureFileTest, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
  test::Samples(f.St)[7] = 0x7777;
  test::SetCapturePeriod(f.St, 5);
  const std::vector<uint8_t> good = GoldenBytes();
  // Names, texts and samples now differ from those in the good file, so a half-applied open would
  // show. The new form has lost the fixture's prompter and redraw hook, which are set again.
  f = MainForm();
  f.Prompt = &prompt;
  f.PostPlotRedraw = [this] { ++redrawsPosted; };
  f.St.Channels.ChnName[0] = "Kept";
  test::Samples(f.St)[3] = 0x3333;
  f.EdtTrigPst.Text = "1";
  f.EdtAddrEnd.Text = "2";

  // Overwrites bytes from offset at and keeps the length, so these cases are refused for their
  // content and not for their size.
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    std::string why;
  };
  const size_t r4 = 11 + 43 * 4;  // record of channel 5
  // Offset 0 is the period, 1 the trigger text, 6 the depth text, and records start at 11. The
  // first byte of a text is its count, so {2, '6', '4'} at 1 puts the position at 64, equal to the
  // depth and so the lowest value refused.
  const Case cases[] = {
      {std::vector<uint8_t>(good.begin(), good.end() - 1), "1049280 bytes long, not 1049281"},
      {[&] {
         auto b = good;
         b.push_back(0);
         return b;
       }(),
       "1049282 bytes long"},
      {{}, "0 bytes long"},
      {with(0, {21}), "sample-period index 21 is outside 0..20"},
      {with(6, {3, '6', '0', '0'}), "depth text '600' is outside 1..512"},
      {with(6, {1, '0'}), "depth text '0' is outside 1..512"},
      {with(6, {5, '1', '2', '3', '4'}), "depth text claims 5 characters in a field of 4"},
      {with(6, {4, '0', '5', '1', '2'}), "longer than the box's 3 characters"},
      {with(6, {2, '6', 'x'}), "depth text '6x' is not a whole number"},
      {with(1, {2, '6', '4'}), "trigger-position text '64' is not below the depth 64"},
      {with(11, {20}), "the name of channel 1 claims 20 characters in a field of 19"},
      {with(r4 + 42, {17}), "channel 5 names bus 17, outside 0..16"},
      {with(r4 + 20, {2}), "channel 5 has the shown flag 2"},
      {with(11 + 22, {0}), "bus 1 has channels but no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ExpectOpenRefused(c.bytes, c.why);
  }
}

TEST_F(CaptureFileTest, StaleBusCountsAreRecountedOnOpenAndOnSave) {
  // Counts that disagree with the members (what the channel dialog leaves
  // after its file was opened and the dialog closed) are taken from them.
  std::vector<uint8_t> bytes = GoldenBytes();  // bus 1 = channels 2, 3, 5
  // Byte 32 is the count of bus 1, lowered from 3 to 2; byte 11 + 43 * 7 + 21 = 333 is that of bus
  // 8, raised from 0 to 5.
  bytes[11 + 21] = 2;
  bytes[11 + 43 * 7 + 21] = 5;  // bus 8 has no members
  const std::string path = Path("stale.dat");
  Write(path, bytes);
  f = MainForm();
  OpenDataFile(f, path);
  EXPECT_EQ(f.St.Channels.GrpChnCount[0], 3);
  EXPECT_EQ(f.St.Channels.GrpChnCount[7], 0);

  // The same recount on the way out: 1 goes back to 3 for bus 1, and 4 becomes 0 for bus 3, which
  // has no members.
  f.St.Channels.GrpChnCount[0] = 1;
  f.St.Channels.GrpChnCount[2] = 4;
  const std::vector<uint8_t> saved = EncodeCaptureFile(FromForm(f));
  EXPECT_EQ(saved[11 + 21], 3);
  EXPECT_EQ(saved[11 + 43 * 2 + 21], 0);
}

TEST_F(CaptureFileTest, ABusAfterTheEndOfTheBusListIsRefused) {
  // The bus list ends at the first bus without a name. Bus 1 has none here, so bus 2 lies behind
  // the end even though it is named.
  MakeBus(2, {7}, "B2");
  CaptureFile file = FromForm(f);
  EXPECT_THAT([&] { CheckCaptureFile(file); },
              ::testing::ThrowsMessage<FileError>(HasSubstr("bus 2 has channels but lies after the end")));
  file.Channels.GrpName[0] = "B1";  // a named bus without channels ahead of it is fine
  EXPECT_NO_THROW(CheckCaptureFile(file));
}

TEST_F(CaptureFileTest, LongNamesAreCutToWholeCharactersThatFit) {
  f.St.Channels.ChnName[0] = "一二三四五六七八九十";  // 20 bytes in code page 936
  f.St.Channels.ChnName[1] = "a😀";                    // no code page 936 form
  const CaptureFile back = DecodeCaptureFile(EncodeCaptureFile(FromForm(f)));
  // The field takes 19 bytes. Ten two-byte characters need 20, and a plain cut at 19 would split
  // the tenth, so nine are kept in 18 bytes.
  EXPECT_EQ(back.Channels.ChnName[0], "一二三四五六七八九");
  // A character that the code page lacks comes back as one question mark.
  EXPECT_EQ(back.Channels.ChnName[1], "a?");
}

TEST_F(CaptureFileTest, AnInterruptedSaveKeepsTheOldFile) {
  GoldenState();
  const std::string path = Path("keep.dat");
  WriteCaptureFile(path, FromForm(f));
  const std::vector<uint8_t> before = Bytes(path);
  f.St.Channels.ChnName[0] = "NEW";
  // A file-size limit stops the write part-way, as a full disk would.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 4096 bytes is far less than the 1049281 of a full file. Only the soft limit is lowered, so the
  // process may raise it again without privileges.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  prompt.SaveAnswers.push_back(path);
  // Guarded turns the failure into an entry in prompt.Errors and returns false, so the limit and
  // the signal handler are put back before any check can leave the test.
  const bool done = Guarded(prompt, [&] { SaveData(f); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(done);
  ASSERT_EQ(prompt.Errors.size(), 1u);
  EXPECT_THAT(prompt.Errors[0], HasSubstr(path));
  EXPECT_TRUE(Bytes(path) == before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(CaptureFileTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string path = Path("keep.dat");
  WriteCaptureFile(path, FromForm(f));
  const std::vector<uint8_t> before = Bytes(path);
  // The folder can still be read but takes no new files. keep.dat itself stays writable, so the
  // refusal comes from the folder.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  f.St.Channels.ChnName[0] = "NEW";
  prompt.SaveAnswers.push_back(path);
  EXPECT_FALSE(Guarded(prompt, [&] { SaveData(f); }));
  ASSERT_EQ(prompt.Errors.size(), 1u);
  EXPECT_THAT(prompt.Errors[0], HasSubstr("File access denied"));
  EXPECT_TRUE(Bytes(path) == before);
}

}  // namespace
}  // namespace zv::test
