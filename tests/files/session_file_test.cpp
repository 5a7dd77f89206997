// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Session files: a session with every element written and read back, what
// sigrok-cli reads of it, and the sessions that are refused (damaged, newer,
// no session) with the reason.
#include "files/session_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/session_commands.h"
#include "files/sigrok_session.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {
namespace {

// 600K samples (past the analyser's 512K) at 16 MHz, a bus and a hidden
// channel, a trigger.
CaptureState LongCapture() {
  CaptureState st;
  Capture c;
  // AddrEnd is the index of the last sample, not a count: 600 * 1024 - 1 = 614399 for 614400
  // samples. The word store is therefore sized AddrEnd + 1, and the marker at 614399 in
  // EveryElement and the count sigrok-cli reports both depend on this length.
  c.AddrEnd = 600 * 1024 - 1;
  c.EditWords().resize(size_t(c.AddrEnd) + 1);
  // The multiplication comes before the shift and the cast keeps the low 16 bits, so sample 1 is
  // 0x9E3779B1 >> 7 cut to 0x6EF3. Scattered words like these make a shifted, swapped or dropped
  // block show up when the samples are compared.
  for (size_t i = 0; i < c.EditWords().size(); ++i) c.EditWords()[i] = uint16_t(i * 2654435761u >> 7);
  // 16 MHz is 62.5 ns a sample, which no whole number of nanoseconds holds, so a writer that
  // rounds the period would fail the PsNum check of 62500.
  c.Rate = SampleRate::OfHz(16'000'000);
  c.Source = CaptureSource::File;
  st.SetCapture(std::move(c));
  // The capture was moved into the state above, so its end is read back through st.Cap and no
  // longer from c.
  st.AddrEnd = st.Cap->AddrEnd;
  st.TrigPst = 4096;
  st.Trigger = {0x0003, 0x0001, 0x0002};
  st.Channels.ChnName[0] = "SCL";
  st.Channels.ChnName[1] = "数据线";
  st.Channels.ChnValid[5] = 0;
  st.Channels.GrpName[0] = "总线A";
  // Bus numbers in ChnGrp count from 1 while the bus arrays count from 0: the value 1 here goes
  // with GrpName[0], and GrpChnCount[0] has to match the two channels assigned.
  st.Channels.ChnGrp[2] = st.Channels.ChnGrp[3] = 1;
  st.Channels.GrpChnCount[0] = 2;
  return st;
}

SessionState EveryElement() {
  SessionState s;
  // One decoder has a list of pairs and the other an empty one, so both forms have to survive the
  // round trip.
  s.Decoders = {{"sigrok i2c:c.scl=1:c.sda=2,eeprom24xx", {{0, 2}, {1, 0}}}, {"builtin uart 0 115200 0 8", {}}};
  // These positions belong to LongCapture's 614400 samples. Reading refuses positions past the
  // capture, so shortening that capture means lowering the view, cursors and markers here too.
  s.View = {500000, 520000, 510000, 515000};
  s.MovingCursor = 512345;
  Marker a;
  a.Name = "起始帧";
  a.Pos = 510100;
  a.Color = RGB(1, 2, 3);
  // The session text holds one key per line, so the line break, tab and backslash only come back
  // if the writer escapes them and the reader undoes it.
  a.Note = "第一行\n第二行\t带制表符 \\ 反斜杠";
  Marker b;
  b.Name = "M2";
  b.Pos = 614399;  // the last sample
  s.Markers = {a, b};
  // The '=' inside the value checks that a line is split at its first '=' only; the line break
  // again needs escaping.
  s.CaptureNote = "电机板上电 = 3.3V；\n复位后";
  s.Table = {"eeprom24xx (叠加于 i2c)", "Data", "0x50"};
  return s;
}

TEST(SessionFile, EveryElementComesBackAndSigrokReadsTheSamples) {
  const CaptureState st = LongCapture();
  const SessionState s = EveryElement();
  // The same bytes are read by our reader and, further down, by sigrok-cli, so one archive has to
  // satisfy both.
  const std::vector<uint8_t> bytes = WriteSessionFile(st, st.Cap->Rate, CaptureClock::Internal, s);
  const SessionFile back = ReadSessionFile(bytes);

  EXPECT_EQ(back.State.Decoders, s.Decoders);
  EXPECT_EQ(back.State.View.ViewStart, s.View.ViewStart);
  EXPECT_EQ(back.State.View.ViewEnd, s.View.ViewEnd);
  EXPECT_EQ(back.State.View.Cursor1Pos, s.View.Cursor1Pos);
  EXPECT_EQ(back.State.View.Cursor2Pos, s.View.Cursor2Pos);
  EXPECT_EQ(back.State.MovingCursor, s.MovingCursor);
  EXPECT_EQ(back.State.Markers, s.Markers);
  EXPECT_EQ(back.State.CaptureNote, s.CaptureNote);
  EXPECT_EQ(back.State.Table, s.Table);
  EXPECT_TRUE(back.State.Unknown.empty());

  const CaptureState& r = *back.Capture.St;
  EXPECT_EQ(r.AddrEnd, st.AddrEnd);
  EXPECT_EQ(r.TrigPst, st.TrigPst);
  EXPECT_EQ(r.Trigger, st.Trigger);
  EXPECT_EQ(r.Channels, st.Channels);
  // The period is checked as a fraction of picoseconds, 62500/1, because whole nanoseconds could
  // not tell 62.5 from a rounded value.
  EXPECT_EQ(r.Cap->Rate.PsNum(), 62500u);
  EXPECT_EQ(r.Cap->Rate.PsDen(), 1u);
  EXPECT_TRUE(st.Cap->Words(0, st.Cap->Length()) == r.Cap->Words(0, r.Cap->Length()));
  EXPECT_EQ(back.Capture.PeriodText, "62.5ns");

  // The archive is a sigrok session: sigrok-cli reads every sample of it.
  const auto dir = std::filesystem::temp_directory_path() / "zv_session_test";
  std::filesystem::create_directories(dir);
  const std::string sr = (dir / "copy.sr").string();
  WriteFileAtomically(sr, bytes);
  // The skip returns from the test, so it stands after the round-trip checks: those run even where
  // sigrok-cli is absent.
  if (test::RunCommand("command -v sigrok-cli >/dev/null").Status != 0) GTEST_SKIP() << "no sigrok-cli";
  const test::CommandResult out = test::RunCommand("sigrok-cli -i " + sr + " --show 2>&1");
  EXPECT_NE(out.Out.find("Samplerate: 16000000"), std::string::npos) << out.Out;
  EXPECT_NE(out.Out.find("Logic sample count: 614400"), std::string::npos) << out.Out;
  // Channel index 1 appears as "02.": the written label carries the channel number counted from 1
  // in front of the name.
  EXPECT_NE(out.Out.find("- 02.数据线: logic"), std::string::npos) << out.Out;
}

TEST(SessionFile, KeysOfANewerProgramAreKeptOnSave) {
  CaptureState st;
  SessionState s;
  // Two kinds of unknown data: a foreign key in the known section "view", and a whole section of
  // an unknown name.
  s.Unknown = {{"view", {{"zoom_style", "log"}}}, {"waveform colours", {{"ch1", "#FF0000"}}}};
  Marker m;
  m.Name = "x";
  m.Extra = {{"shape", "diamond"}};
  s.Markers = {m};
  const SessionFile once = ReadSessionFile(WriteSessionFile(st, SampleRate::OfNs(20), CaptureClock::Internal, s));
  // The second file is written from what the first read returned, so a key dropped by either the
  // reader or the writer is missing in twice.
  const SessionFile twice =
      ReadSessionFile(WriteSessionFile(*once.Capture.St, once.Capture.Rate(), CaptureClock::Internal, once.State));
  ASSERT_EQ(twice.State.Unknown.size(), 2u);
  EXPECT_EQ(twice.State.Unknown[0].Name, "view");
  EXPECT_EQ(*twice.State.Unknown[0].Find("zoom_style"), "log");
  EXPECT_EQ(*twice.State.Unknown[1].Find("ch1"), "#FF0000");
  EXPECT_EQ(twice.State.Markers.at(0).Extra, m.Extra);
}

TEST(SessionFile, AnExternalClockCaptureKeepsNoTimeBase) {
  CaptureState st;
  // With an external clock the sample period is not known, so the default SampleRate is written
  // and reading must not make up a period in its place.
  const SessionFile f = ReadSessionFile(WriteSessionFile(st, SampleRate(), CaptureClock::ExternalRising, {}));
  EXPECT_FALSE(f.Capture.Rate().HasTimeBase());
  EXPECT_EQ(f.Capture.Cap().Clock, CaptureClock::ExternalRising);
}

// A shorter capture after a longer one: the positions left from the longer
// one are saved inside the memory, so the session reads back.
TEST(SessionFile, TheWindowsPositionsPastTheCaptureAreSavedInsideIt) {
  MainForm f;
  // All of these positions lie past the form's 524288 samples and are set directly, as a longer
  // capture would have left them.
  f.Marks.Add(900000, "far");
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 700000);
  f.View.ViewStart = 600000;
  f.View.ViewEnd = 616384;
  // WindowSession collects the form's positions and pulls them inside the memory; without that,
  // ReadSessionFile would throw on the marker.
  const SessionState s = WindowSession(f);
  const SessionFile back = ReadSessionFile(WriteSessionFile(f.St, SampleRate::OfNs(20), CaptureClock::Internal, s));
  ASSERT_EQ(back.State.Markers.size(), 1u);
  EXPECT_EQ(back.State.Markers[0].Pos, kSampleWords - 1);
  EXPECT_EQ(back.State.View.Cursor2Pos, kSampleWords - 1);
  // The view's end is exclusive, so it may equal the sample count 524288, while a marker or cursor
  // names a sample and stops at 524287.
  EXPECT_EQ(back.State.View.ViewEnd, kSampleWords);
}

// The session member of a good session replaced by text.
std::vector<uint8_t> WithText(const std::string& text) {
  // The default capture has 524288 samples and is written at 20 ns, which is what kGood states. A
  // case built on kGood therefore fails only for the text added to it.
  CaptureState st;
  return WriteSigrokSession(st, SampleRate::OfNs(20), {{kSessionMember, text}});
}

const std::string kGood = "[session]\nversion=1\n[capture]\nperiod_ps=20000/1\nclock=internal\nsamples=524288\n";

TEST(SessionFile, RefusesWhatIsWrongNamingIt) {
  CaptureState st;
  const std::vector<uint8_t> plainSigrok = WriteSigrokSession(st, SampleRate::OfNs(20));
  std::vector<uint8_t> cut = WithText(kGood);
  // A sigrok session is a ZIP archive with its directory at the end, so half of the file no longer
  // opens as an archive and gives the same message as plain text.
  cut.resize(cut.size() / 2);
  // what labels a failure, and says is a part of the message that must occur. Limits are tested at
  // the first bad value: sample 524288 is one past the last of 524288 samples, and a view from 10
  // to 10 is empty.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"no archive", {'h', 'e', 'l', 'l', 'o'}, "不是sigrok会话文件"},
      {"a plain sigrok session", plainSigrok, "不是本程序的会话文件"},
      {"cut short", cut, "不是sigrok会话文件"},
      {"newer version", WithText("[session]\nversion=7\n"), "会话文件的版本为7，比本程序能读的版本（1）新"},
      {"no version", WithText("[session]\nprogram=x\n"), "[session] 缺少version"},
      {"a line that is no key", WithText("[session]\nversion=1\njunk\n"), "第3行：既不是键也不是节"},
      {"a bad escape", WithText(kGood + "note=a\\qb\n"), "第7行：值中的转义无效"},
      {"no capture section", WithText("[session]\nversion=1\n"), "没有[capture]节"},
      {"sample count differs", WithText("[session]\nversion=1\n[capture]\nsamples=100\n"),
       "采样数据有524288个采样，会话记录为100"},
      {"bad period", WithText("[session]\nversion=1\n[capture]\nperiod_ps=0/1\nsamples=524288\n"),
       "[capture] period_ps的值'0/1'无效"},
      {"bus past the buses", WithText(kGood + "[channels]\nbus3=1\n"), "[channels] bus3的值'1'无效"},
      {"view past the memory", WithText(kGood + "[view]\nstart=524288\n"), "[view] start的值'524288'无效"},
      {"empty view", WithText(kGood + "[view]\nstart=10\nend=10\n"), "[view] end的值'10'无效"},
      {"marker past the memory", WithText(kGood + "[marker]\nname=a\nsample=524288\n"),
       "[marker] sample的值'524288'无效"},
      {"bad colour", WithText(kGood + "[marker]\nsample=1\ncolor=red\n"), "[marker] color的值'red'无效"},
      {"bad hidden rows", WithText(kGood + "[decoder]\nsetup=x\nhidden=1-2\n"), "[decoder] hidden的值'1-2'无效"},
      {"decoder without setup", WithText(kGood + "[decoder]\nhidden=\n"), "[decoder] setup的值''无效"},
  };
  for (const Case& c : cases) {
    try {
      ReadSessionFile(c.bytes);
      ADD_FAILURE() << c.what << ": read";
    } catch (const FileError& e) {
      // The expected parts are Chinese, so the search goes through the Zh text of the error.
      // ADD_FAILURE and EXPECT do not leave the loop, so the remaining cases still run.
      EXPECT_NE(e.Text().Zh.find(c.says), std::string::npos) << c.what << ": " << e.Text().Zh;
    }
  }
}

}  // namespace
}  // namespace zv
