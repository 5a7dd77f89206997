// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's "导出" → "VCD格式" / "sigrok格式" and "导入" commands.
#include "files/interchange_commands.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <functional>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/data_commands.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/period_box.h"
#include "tests/common/scripted_prompter.h"

namespace zv {
namespace {

// Runs the import, export and open commands on a window model whose dialogs are answered by a
// scripted prompter, with files made in a temporary folder. An import replaces the capture
// together with its channels, trigger settings and the texts of the boxes, then posts one redraw,
// so the tests check all of these side by side. Several tests import more than once into the same
// model, which also shows whether anything of the previous file stays behind. Exports go the other
// way and take samples and period from the capture in memory.
class InterchangeCommands : public ::testing::Test {
 protected:
  // The prompter and the redraw hook have to be in place before a command runs. The counter then
  // tells how many imports went through.
  void SetUp() override {
    f_.Prompt = &p_;
    f_.PostPlotRedraw = [this] { ++redraws_; };
  }
  // A capture of n samples at periodNs, as another tool saves it.
  CaptureState Other(uint32_t n) {
    // n must be at least 1, as n - 1 would wrap for 0.
    CaptureState st;
    st.AddrEnd = n - 1;
    // Neither value is zero, so padding with the last sample can be told from padding with zeros.
    for (uint32_t k = 0; k < n; ++k) test::Samples(st)[k] = uint16_t(k % 7 == 0 ? 0x8001 : 0x0002);
    st.Channels.ChnName[0] = "TX";
    return st;
  }

  MainForm f_;
  ScriptedPrompter p_;
  int redraws_ = 0;
  test::TempDir dir_;
};

TEST_F(InterchangeCommands, ImportOfARateOfTheBoxShowsItWithTheFilesChannels) {
  const CaptureState other = Other(4000);
  for (const char* name : {"other.sr", "other.vcd"}) {
    const std::string path = dir_.File(name);
    if (std::string(name).ends_with(".sr")) {
      WriteFileAtomically(path, WriteSigrokSession(other, 1000));
    } else {
      WriteFileAtomically(path, WriteVcd(other, 1000));
    }
    // Settings the file does not have: channel 6 in bus 2 and a trigger mask. They are set again
    // for each file, and the import must clear both.
    f_.St.Channels.ChnGrp[5] = 2;
    f_.St.Trigger.TrigEnMask = 0xFF;
    p_.OpenAnswers.push_back(path);
    ImportCapture(f_);
    ASSERT_EQ(p_.FileDialogs.back().Filter, "sigrok会话、VCD或BIN文件(*.sr *.vcd *.bin)");
    EXPECT_EQ(f_.TbCmbFre.Text(), "1us") << name;
    EXPECT_EQ(test::CapturePeriodIndex(f_.St), 6);
    EXPECT_EQ(f_.St.Cap->Rate.Ns(), 1000u);
    // 4000 samples round up to 4K, so the last address becomes 4 * 1024 - 1 = 4095.
    EXPECT_EQ(f_.EdtAddrEnd.Text, "4");
    EXPECT_EQ(f_.EdtTrigPst.Text, "0");
    EXPECT_EQ(f_.St.AddrEnd, 4095u);
    EXPECT_EQ(f_.St.TrigPst, 0u);
    EXPECT_EQ(f_.St.Channels.ChnName[0], "TX");
    EXPECT_EQ(f_.St.Channels.ChnGrp[5], 0);
    EXPECT_EQ(f_.St.Trigger.TrigEnMask, 0);
    EXPECT_TRUE(std::equal(test::Words(f_.St).begin(), test::Words(f_.St).begin() + 4000, test::Words(other).begin()));
    EXPECT_EQ(test::Words(f_.St)[4095], test::Words(other)[3999]);  // the last sample up to whole K
    EXPECT_TRUE(p_.Messages.empty());
  }
  // One redraw for each of the two files.
  EXPECT_EQ(redraws_, 2);
}

TEST_F(InterchangeCommands, ALongerFileOpensWholeAndCannotStartOrSaveAsDat) {
  // ImportFile takes the path directly, so no dialog answer is needed.
  ImportFile(f_, std::string(ZORVANE_SOURCE_DIR) +
                     "/tests/fixtures/captures/uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr");
  EXPECT_EQ(f_.TbCmbFre.Text(), "10ns");  // 100 MHz
  // 5,000,000 / 1024 is about 4882.8, which rounds up to 4883K or 5,000,192 samples.
  EXPECT_EQ(f_.EdtAddrEnd.Text, "4883");  // 5,000,000 samples, whole K
  EXPECT_EQ(f_.EdtAddrEnd.MaxLength, 4);
  EXPECT_EQ(f_.St.AddrEnd, 4883u * 1024 - 1);
  EXPECT_EQ(f_.St.Cap->Length(), 4883u * 1024);
  EXPECT_TRUE(ExtraDepthShown(f_));
  EXPECT_TRUE(p_.Messages.empty());
  EXPECT_EQ(redraws_, 1);
  SaveData(f_);
  // A .dat file has a fixed size of 1,049,281 bytes, too small for this many samples at two bytes
  // each. The command answers with this one message.
  EXPECT_EQ(p_.Messages, std::vector<std::string>{DatLengthMessage(4883u * 1024)});
}

TEST_F(InterchangeCommands, AnyRateOpensAsTheBoxsExtraEntryThatCannotStartOrSaveAsDat) {
  const std::string sr = dir_.File("16mhz.sr"), vcd = dir_.File("8mhz.vcd");
  WriteFileAtomically(sr, WriteSigrokSession(Other(100), SampleRate::OfHz(16000000)));
  WriteFileAtomically(vcd, WriteVcd(Other(100), 125));
  // Start from some other entry, so the texts checked below can only come from the imports.
  f_.TbCmbFre.ItemIndex = 3;

  ImportFile(f_, sr);
  // No entry of the box stands for this period, so the index is -1 and the exact rate is kept
  // instead: 1 / 16 MHz = 62.5 ns = 62500 ps.
  EXPECT_EQ(test::CapturePeriodIndex(f_.St), -1);
  EXPECT_EQ(test::FileRate(f_.St), SampleRate::OfPs(62500));
  // The box's own 21 entries and the extra one.
  ASSERT_EQ(f_.TbCmbFre.Items.size(), 22u);
  EXPECT_EQ(f_.TbCmbFre.Text(), "62.5ns");
  EXPECT_EQ(CapturePeriodText(f_), "62.5ns");
  EXPECT_TRUE(p_.Messages.empty());

  // A second file replaces the extra entry; one at a box rate drops it.
  ImportFile(f_, vcd);
  // Still 22, not 23: the entry for 62.5ns is gone.
  EXPECT_EQ(f_.TbCmbFre.Items.size(), 22u);
  EXPECT_EQ(f_.TbCmbFre.Text(), "125ns");
  // The same path now holds a file at 1000 ns, which the box has as 1us, so the list goes back to
  // 21.
  WriteFileAtomically(sr, WriteSigrokSession(Other(100), 1000));
  ImportFile(f_, sr);
  EXPECT_EQ(f_.TbCmbFre.Items.size(), 21u);
  EXPECT_EQ(f_.TbCmbFre.Text(), "1us");
  EXPECT_FALSE(test::FileRate(f_.St).HasTimeBase());
  EXPECT_EQ(redraws_, 3);
}

TEST_F(InterchangeCommands, DamagedFilesChangeNothingAndNameTheFile) {
  const std::string bad = dir_.File("bad.vcd");
  test::PutFile(bad, "$var wire 1 ! a $end");
  // A marker in the old capture. It is checked after both failed imports and before the good one,
  // which replaces the samples.
  test::Samples(f_.St)[0] = 0x1234;
  f_.TbCmbFre.ItemIndex = 3;
  try {
    ImportFile(f_, bad);
    ADD_FAILURE();
  } catch (const FileError& e) {
    // what() carries the English text and Shown() the Chinese one; both end with the path.
    EXPECT_EQ(std::string(e.what()), "not a VCD file: no $enddefinitions: " + bad);
    EXPECT_EQ(e.Shown(), "不是VCD文件：没有$enddefinitions: " + bad);
  }
  EXPECT_THROW(ImportFile(f_, dir_.File("missing.sr")), FileError);
  // A time unit finer than a nanosecond is no longer a refusal: 3 ps a sample.
  const std::string ps = dir_.File("ps.vcd");
  test::PutFile(ps, "$timescale 1 ps $end $var wire 1 ! a $end $enddefinitions $end #0 1! #3 0!");
  EXPECT_EQ(test::Words(f_.St)[0], 0x1234);
  ImportFile(f_, ps);
  // The two time stamps are 3 apart in units of 1 ps, so one sample spans 3 ps, shown as 0.003ns.
  EXPECT_EQ(f_.St.Cap->Rate, SampleRate::OfPs(3));
  EXPECT_EQ(f_.TbCmbFre.Text(), "0.003ns");
  // Only the last import counts; the two that failed posted no redraw.
  EXPECT_EQ(redraws_, 1);
}

TEST_F(InterchangeCommands, RefusalsReadInChineseInTheWindowAndNameTheFile) {
  // The window's error box shows our own refusals in Chinese and the
  // platform's texts as they are; every one names the file. The command
  // line keeps English (what()).
  const std::string notZip = dir_.File("text.sr"), vcd = dir_.File("bad.vcd"), dat = dir_.File("short.dat");
  const std::string fifo = dir_.File("fifo.vcd"), missing = dir_.File("missing.sr");
  test::PutFile(notZip, "hello");
  // Time stamp 3 follows 5, which is the step backwards the message names.
  test::PutFile(vcd, "$var wire 1 ! a $end $enddefinitions $end #5 1! #3 0!");
  // One byte short of the size a capture data file must have.
  test::PutFile(dat, std::string(1049280, '\0'));
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. The
  // import has to refuse it without waiting.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::function<void()> open;
    std::string shown;
    std::string english;
  } cases[] = {
      {[&] { ImportFile(f_, notZip); }, "不是sigrok会话文件：Not a zip archive: " + notZip,
       "not a sigrok session file: Not a zip archive: " + notZip},
      {[&] { ImportFile(f_, vcd); }, "VCD文件损坏：时间戳在#3处倒退: " + vcd,
       "damaged VCD file: time stamps go backwards at #3: " + vcd},
      {[&] { ImportFile(f_, fifo); }, "不是普通文件：" + fifo, "Not a regular file: " + fifo},
      {[&] { ImportFile(f_, missing); }, "File not found: " + missing, "File not found: " + missing},
      {[&] { OpenDataFile(f_, dat); }, "无效的数据文件，文件长1049280字节，不是1049281字节: " + dat,
       "Invalid capture file, the file is 1049280 bytes long, not 1049281: " + dat},
  };
  for (const auto& c : cases) {
    // Drops the error of the previous case, so that exactly one is expected each time.
    p_.Clear();
    // Guarded catches the error, hands its shown text to the prompter and returns false.
    EXPECT_FALSE(Guarded(p_, c.open));
    ASSERT_EQ(p_.Errors.size(), 1u);
    EXPECT_EQ(p_.Errors[0], c.shown);
    // Runs the same command again without the guard, so the exception itself arrives with its
    // English text. This works because a refused file is left as it was.
    EXPECT_THAT(c.open, ::testing::ThrowsMessage<FileError>(::testing::StrEq(c.english)));
  }
}

TEST_F(InterchangeCommands, ExportsWriteTheCaptureAtItsPeriodOrNothingOnCancel) {
  f_.St.AddrEnd = 1023;
  test::Samples(f_.St)[10] = 0xFFFF;
  test::SetCapturePeriod(f_.St, 0);  // captured at 10ns; the box shows something else now
  f_.TbCmbFre.ItemIndex = 5;
  const std::string vcd = dir_.File("a.vcd"), sr = dir_.File("a.sr");
  // Answers are used up in order: the first export gets the .vcd path, the second the .sr path.
  p_.SaveAnswers = {vcd, sr};
  ExportVcd(f_);
  ExportSigrok(f_);
  EXPECT_EQ(p_.FileDialogs[0].Filter, "VCD文件(*.vcd)");
  EXPECT_EQ(p_.FileDialogs[0].DefaultExt, "vcd");
  EXPECT_EQ(p_.FileDialogs[1].Filter, "sigrok会话文件(*.sr)");
  EXPECT_EQ(p_.FileDialogs[1].DefaultExt, "sr");
  const std::vector<uint8_t> v = ReadWholeFile(vcd);
  // Equal to an encoding at 10 ns, the period of the capture, although the box stands on another
  // entry.
  EXPECT_EQ(std::string(v.begin(), v.end()), WriteVcd(f_.St, 10));
  // The session is read back rather than compared byte by byte: period, length and the one marked
  // sample must survive.
  const ImportedCapture back = ReadSigrokSession(ReadWholeFile(sr), {});
  EXPECT_EQ(back.Rate.Ns(), 10u);
  EXPECT_EQ(back.Samples.Length(), 1024u);
  EXPECT_EQ(back.Samples.At(10), 0xFFFF);

  ExportVcd(f_);  // cancelled
  // The third dialog was opened but found no answer left, which counts as a cancel.
  EXPECT_EQ(p_.FileDialogs.size(), 3u);
}

}  // namespace
}  // namespace zv
