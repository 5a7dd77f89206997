// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The writers that stream a capture into their file (CSV, BIN, VCD, .sr and
// a session file) write what their whole-output forms give, for a capture
// by blocks past the flat size, and leave no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/export.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/byte_out.h"
#include "model/file_io.h"

namespace zv {
namespace {

// 3M samples by blocks: idle stretches with bursts of toggles on two
// channels, one burst across a block border, a dense stretch.
CaptureState LongCapture() {
  CaptureState st;
  SampleStoreBuilder b;
  uint16_t w = 0x0003;
  b.AppendRun(w, 65530);
  for (int k = 0; k < 40; ++k) b.AppendRun(w ^= uint16_t(k % 2 ? 1 : 2), 1 + uint64_t(k % 5));
  b.AppendRun(w, 1'000'000);
  std::vector<uint16_t> dense(200'000);
  for (size_t k = 0; k < dense.size(); ++k) dense[k] = uint16_t(k * 40503u >> 5);
  b.Append(dense);
  b.AppendRun(0x8001, 3'000'000 - b.Length());
  Capture& c = test::EditCapture(st);
  c.SetStore(b.Finish());
  c.AddrEnd = st.AddrEnd = 3'000'000 - 1;
  for (int i = 0; i < 4; ++i) st.Channels.ChnValid[i] = 1;
  st.Channels.ChnGrp[8] = st.Channels.ChnGrp[9] = 1;  // a bus
  return st;
}

std::string Text(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

TEST(StreamWriters, FilesHoldWhatTheWholeOutputHolds) {
  const CaptureState st = LongCapture();
  ASSERT_FALSE(st.Cap->Store.IsFlat());
  test::TempDir dir;
  const CsvTimeBase time = CsvTimeBaseOf("20ns");
  WriteCsvFile(dir.File("a.csv"), st, time);
  WriteBinFile(dir.File("a.bin"), st);
  WriteVcdFile(dir.File("a.vcd"), st, SampleRate::OfNs(20));
  EXPECT_EQ(Text(test::FileBytes(dir.File("a.csv"))), EncodeCsv(st, time));
  const std::vector<uint8_t> bin = test::FileBytes(dir.File("a.bin"));
  EXPECT_EQ(bin, EncodeBin(st));
  ASSERT_EQ(bin.size(), 6'000'000u);
  EXPECT_EQ(Text(test::FileBytes(dir.File("a.vcd"))), WriteVcd(st, SampleRate::OfNs(20)));

  // The archive: every member read back as the in-memory archive holds it.
  WriteSigrokSessionFile(dir.File("a.sr"), st, SampleRate::OfNs(20), {{"zorvane/extra", "x=1\n"}});
  const std::vector<uint8_t> sr = test::FileBytes(dir.File("a.sr"));
  const std::vector<uint8_t> mem = WriteSigrokSession(st, SampleRate::OfNs(20), {{"zorvane/extra", "x=1\n"}});
  for (const char* member : {"version", "metadata", "logic-1-1", "zorvane/extra"})
    EXPECT_EQ(ReadSigrokMember(sr, member, 1u << 30), ReadSigrokMember(mem, member, 1u << 30)) << member;
  EXPECT_EQ(ReadSigrokMember(sr, "logic-1-1", 1u << 30), Text(bin));
  const ImportedCapture in = ReadSigrokSession(sr, {});
  EXPECT_EQ(in.Samples.Length(), 3'000'000u);

  // Nothing but the files written is left in the folder.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.File("")))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 4u);
}

TEST(StreamWriters, AFailingWriterKeepsTheOldFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const std::string path = dir.File("keep.csv");
  WriteFileAtomically(path, std::string("old"));
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](ByteOut& out) {
                                     out.Put(std::string(3u << 20, 'x'));  // past the buffer: written already
                                     throw std::runtime_error("stopped");
                                   }),
               std::runtime_error);
  EXPECT_THROW(WriteFileAtomicallyVia(path, [](const std::string&) { throw std::runtime_error("stopped"); }),
               std::runtime_error);
  EXPECT_EQ(Text(test::FileBytes(path)), "old");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.File("")))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace zv
