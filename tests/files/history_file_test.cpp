// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A capture history as one session file with a segment per capture, and
// captures written to a folder as they arrive (numbered, checked for space).
#include "files/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_command.h"
#include "files/capture_folder.h"
#include "files/sigrok_session.h"
#include "model/errors.h"

namespace zv {
namespace {

// Writes a history of made-up captures into one session file, reads it back segment by segment,
// and then feeds the reader hand-written history members that contradict the stored samples. The
// last test writes entries of the same history one to a file, next to a file already there, with a
// replaceable function reporting the free space. Made gives the captures their known contents: the
// seed sets both the first sample and the trigger mask, so segments that were swapped do not
// compare equal. It needs at least one sample, as the last address is n - 1.
CapturePtr Made(uint16_t seed, size_t n, uint64_t ns, SamplePos trig) {
  auto c = std::make_shared<Capture>();
  std::vector<uint16_t> w(n);
  // The value rises by 3 after every seven samples: with seed 2, samples 0 to 6 are 2 and sample
  // 14 is 2 + 2 * 3 = 8.
  for (size_t k = 0; k < n; ++k) w[k] = uint16_t(seed + (k / 7) * 3);
  c->SetSamples(w);
  c->AddrEnd = n - 1;
  c->TrigPst = trig;
  c->Rate = SampleRate::OfNs(ns);
  c->Source = CaptureSource::Analyser;
  c->Trigger.TrigEnMask = seed;
  c->Channels.ChnName[0] = "TX";
  return c;
}

// The three differ in length, trigger position, time and seed, so a value read from another
// segment fails the comparison.
CaptureHistory ThreeCaptures() {
  CaptureHistory h;
  h.Add(Made(1, 4096, 20, 1024), 1'000'000);
  h.Add(Made(2, 2048, 20, 0), 1'000'250);
  h.Add(Made(3, 8192, 1000, 4096), 1'000'500);
  h.Show(1);
  return h;
}

TEST(HistoryFile, ReadsBackEverySegmentWithItsTimeAndSettings) {
  const CaptureHistory h = ThreeCaptures();
  SessionState s;
  s.CaptureNote = "the framing error";
  const std::vector<uint8_t> bytes = WriteHistoryFile(h, s);
  const HistoryFile f = ReadHistoryFile(bytes);
  ASSERT_EQ(f.Segments.size(), 3u);
  EXPECT_EQ(f.Shown, 1u);
  EXPECT_EQ(f.Session.State.CaptureNote, "the framing error");
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Capture& want = *h.At(k).Cap;
    const Capture& got = *f.Segments[k].Cap;
    EXPECT_EQ(f.Segments[k].TakenMs, h.At(k).TakenMs);
    EXPECT_EQ(got.Words(0, got.Length()), want.Words(0, want.Length()));
    EXPECT_EQ(got.Rate, want.Rate);
    EXPECT_EQ(got.TrigPst, want.TrigPst);
    EXPECT_EQ(got.Trigger.TrigEnMask, want.Trigger.TrigEnMask);
    EXPECT_EQ(got.Channels.ChnName[0], "TX");
  }
  // One segment taken out, with its box texts.
  const LoadedCapture third = SegmentCapture(f, 3);
  // Segment numbers count from 1, so 3 is the capture of 8192 samples at 1000 ns. The box texts
  // are in K: 8192 / 1024 = 8 for the depth and 4096 / 1024 = 4 for the trigger.
  EXPECT_EQ(third.PeriodText, "1us");
  EXPECT_EQ(third.DepthText, "8");
  EXPECT_EQ(third.TrigText, "4");
  EXPECT_EQ(third.St->AddrEnd, 8191u);
  // Just past the last number and just before the first: the valid range here is 1 to 3.
  EXPECT_THROW(SegmentCapture(f, 4), FileError);
  EXPECT_THROW(SegmentCapture(f, 0), FileError);
  // sigrok's members hold the first segment: sigrok's tools read it.
  const ImportedCapture sr = ReadSigrokSession(bytes, {SampleRate::OfNs(20), uint64_t(1) << 30});
  EXPECT_EQ(sr.Samples.Length(), 4096u);
  // A plain session is a history of one.
  CaptureState st;
  st.Cap = h.At(0).Cap;
  // The state carries its own last address, which has to match the 4096 samples of the capture put
  // into it.
  st.AddrEnd = 4095;
  st.TrigPst = 0;
  const HistoryFile plain = ReadHistoryFile(WriteSessionFile(st, SampleRate::OfNs(20), CaptureClock::Internal, {}));
  EXPECT_EQ(plain.Segments.size(), 1u);
  EXPECT_THROW(WriteHistoryFile(CaptureHistory(), {}), FileError);
}

TEST(HistoryFile, RefusesASegmentThatIsMissingOrOfAnotherSize) {
  const CaptureHistory h = ThreeCaptures();
  CaptureState st;
  st.Cap = h.At(0).Cap;
  st.AddrEnd = h.At(0).Cap->AddrEnd;
  st.TrigPst = 0;
  // Builds a session around the first capture with a history member of the test's choosing.
  // Segment 1 needs no member of its own, as its samples are the session's; an empty seg2 leaves
  // out the member of segment 2.
  const auto withMembers = [&](const std::string& ini, const std::string& seg2) {
    std::vector<std::pair<std::string, std::string>> extra{{kHistoryMember, ini}};
    if (!seg2.empty()) extra.emplace_back("zorvane/segment-2", seg2);
    return WriteSessionFile(st, SampleRate::OfNs(20), CaptureClock::Internal, {}, extra);
  };
  // Agrees with the session's own capture: 4096 samples at 20000 ps, which is 20 ns.
  const std::string seg =
      "[segment]\nnumber=1\ntime_ms=5\nsamples=4096\ntrigger_sample=0\nperiod_ps=20000/1\n"
      "clock=internal\ntrigger_en=0\ntrigger_prev=0\ntrigger_now=0\n";
  // Segment 2 claims 4 samples of two bytes each, so its member must be exactly 8 bytes long.
  const std::string two = "[history]\nsegments=2\nshown=1\n" + seg +
                          "[segment]\nnumber=2\ntime_ms=6\nsamples=4\ntrigger_sample=0\nperiod_ps=20000/1\n"
                          "clock=internal\ntrigger_en=0\ntrigger_prev=0\ntrigger_now=0\n";
  EXPECT_NO_THROW(ReadHistoryFile(withMembers(two, std::string(8, 'x'))));
  EXPECT_THROW(ReadHistoryFile(withMembers(two, "")), FileError);                    // no member
  EXPECT_THROW(ReadHistoryFile(withMembers(two, std::string(6, 'x'))), FileError);   // too short
  EXPECT_THROW(ReadHistoryFile(withMembers(two, std::string(10, 'x'))), FileError);  // too long
  // The count promises three segments, but only one is described.
  EXPECT_THROW(ReadHistoryFile(withMembers("[history]\nsegments=3\nshown=1\n" + seg, "")), FileError);
  // The shown segment lies outside a history of one.
  EXPECT_THROW(ReadHistoryFile(withMembers("[history]\nsegments=1\nshown=2\n" + seg, "")), FileError);
  EXPECT_THROW(ReadHistoryFile(withMembers("[history]\nsegments=1\nshown=1\n[segment]\nsamples=7\ntime_ms=1\n", "")),
               FileError);  // segment 1 of another size than the session's capture
}

TEST(CaptureFolder, NumbersTheFilesPastThoseThereAndStopsBeforeTheDiskFills) {
  test::TempDir dir;
  test::PutFile(dir.File("capture-000002.zvs"), "someone else's");
  CaptureFolder folder(dir.File(""));
  const CaptureHistory h = ThreeCaptures();
  // Number 1 is free and 2 is taken, so the second capture goes to 3. The 14 bytes checked below
  // show that the file already there was left as it was.
  EXPECT_EQ(folder.Write(h.At(0)), dir.File("capture-000001.zvs"));
  EXPECT_EQ(folder.Write(h.At(1)), dir.File("capture-000003.zvs"));
  EXPECT_EQ(test::FileBytes(dir.File("capture-000002.zvs")).size(), 14u);
  const HistoryFile back = LoadHistoryFile(dir.File("capture-000003.zvs"));
  EXPECT_EQ(back.Segments.at(0).Cap->Length(), 2048u);
  EXPECT_EQ(back.Segments.at(0).TakenMs, h.At(1).TakenMs);

  // Free space has to cover the reserve and the new file together; 100 bytes above the reserve are
  // too few for this one.
  folder.Free = [](const std::string&) { return CaptureFolder::kReserve + 100; };
  try {
    folder.Write(h.At(2));
    // Without this, a write that went through would skip the catch block and its checks.
    FAIL() << "written on a full disk";
  } catch (const DiskFull& e) {
    EXPECT_NE(e.Shown().find("磁盘空间不足"), std::string::npos);
    EXPECT_NE(e.Shown().find("已保存 2 个采集"), std::string::npos);
  }
  // The refusal comes without a partial file under the next number, and the count stays at the two
  // captures written.
  EXPECT_FALSE(std::filesystem::exists(dir.File("capture-000004.zvs")));
  EXPECT_EQ(folder.Written(), 2u);
  // The constructor itself refuses a path that is a file or does not exist, before any capture
  // arrives.
  EXPECT_THROW(CaptureFolder(dir.File("capture-000001.zvs")), FileError);
  EXPECT_THROW(CaptureFolder(dir.File("none")), FileError);
}

}  // namespace
}  // namespace zv
