// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our readers and writers against sigrok-cli (Debian's, from
// scripts/setup-deps): sessions of its demo driver and its VCD output read
// with the same samples, and our files read by it with the same samples.
#include <gtest/gtest.h>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"

namespace zv {
namespace {

// Samples as sigrok-cli reads a file ("-O binary": unitsize bytes a
// sample; a VCD input first says its rate on a META line).
std::vector<uint16_t> SigrokSamples(const std::string& input, int unitsize) {
  const test::CommandResult r = test::RunCommand("sigrok-cli " + input + " -O binary 2>/dev/null");
  EXPECT_EQ(r.Status, 0) << input;
  std::string bytes = r.Out;
  if (bytes.rfind("META ", 0) == 0) bytes.erase(0, bytes.find('\n') + 1);
  std::vector<uint16_t> words(bytes.size() / size_t(unitsize));
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = uint8_t(bytes[i * size_t(unitsize)]);
    if (unitsize > 1) words[i] = uint16_t(words[i] | uint8_t(bytes[i * size_t(unitsize) + 1]) << 8);
  }
  return words;
}

class SigrokInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveSigrokCli()) GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup-deps installs it)";
  }
  test::TempDir dir_;
};

TEST_F(SigrokInterop, DemoSessionsAndTheirVcdReadWithSigroksSamples) {
  const struct {
    const char* driver;
    const char* rate;
    uint32_t ns;
    int unitsize;
  } cases[] = {{"demo:analog_channels=0", "", 5000, 1},  // 8 channels at its 200 kHz
               {"demo:logic_channels=16:analog_channels=0", "-c samplerate=8m", 125, 2}};
  for (const auto& c : cases) {
    const std::string sr = dir_.File("demo.sr"), vcd = dir_.File("demo.vcd");
    ASSERT_EQ(test::RunCommand("sigrok-cli -d " + std::string(c.driver) + " " + c.rate + " --samples 100000 -o " + sr +
                               " 2>/dev/null")
                  .Status,
              0);
    const std::vector<uint16_t> expected = SigrokSamples("-i " + sr, c.unitsize);
    ASSERT_EQ(expected.size(), 100000u);

    const ImportedCapture fromSr = ReadSigrokSession(ReadWholeFile(sr), {});
    EXPECT_EQ(fromSr.Rate.Ns(), c.ns);
    EXPECT_EQ(fromSr.Names[0], "D0");
    EXPECT_EQ(test::StoreWords(fromSr.Samples), expected) << c.driver;

    ASSERT_EQ(test::RunCommand("sigrok-cli -i " + sr + " -O vcd -o " + vcd + " 2>/dev/null").Status, 0);
    const ImportedCapture fromVcd = ReadVcd(ReadWholeFile(vcd), {});
    EXPECT_EQ(fromVcd.Rate.Ns(), c.ns);
    EXPECT_EQ(fromVcd.Names[3], "D3");
    EXPECT_EQ(test::StoreWords(fromVcd.Samples), expected) << c.driver;
  }
}

TEST_F(SigrokInterop, OurVcdAndSessionReadInSigrokWithOurSamples) {
  CaptureState st;
  st.AddrEnd = 65535;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t((k * 2654435761u) >> 13);
  const std::vector<uint16_t> ours(test::Words(st).begin(), test::Words(st).begin() + 65536);
  for (uint32_t ns : {10u, 20u, 500u, 5000u}) {
    const std::string sr = dir_.File("ours.sr"), vcd = dir_.File("ours.vcd");
    WriteFileAtomically(sr, WriteSigrokSession(st, ns));
    const test::CommandResult show = test::RunCommand("sigrok-cli -i " + sr + " --show 2>/dev/null");
    EXPECT_NE(show.Out.find("Samplerate: " + std::to_string(1000000000u / ns) + "\n"), std::string::npos) << show.Out;
    EXPECT_NE(show.Out.find("- 01.Channel: logic"), std::string::npos);
    EXPECT_EQ(SigrokSamples("-i " + sr, 2), ours) << ns;

    // sigrok takes one sample per time unit; ours has ns / unit units per sample.
    WriteFileAtomically(vcd, WriteVcd(st, ns));
    const int units = ns == 20 ? 2 : ns == 500 ? 5 : ns == 5000 ? 5 : 1;
    EXPECT_EQ(SigrokSamples("-I vcd:downsample=" + std::to_string(units) + " -i " + vcd, 2), ours) << ns;
  }
}

// A capture at 16 and 12 MHz keeps its rate through our session and VCD:
// sigrok reads the session's rate and samples, and the VCD at 16 MHz one
// sample per 625 units of 100 ps.
TEST_F(SigrokInterop, CapturesAtRatesOfNoWholeNanosecondKeepThem) {
  CaptureState st;
  st.AddrEnd = 8191;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t((k * 2654435761u) >> 13);
  const std::vector<uint16_t> ours(test::Words(st).begin(), test::Words(st).begin() + 8192);
  for (const char* rate : {"16000000", "12000000"}) {
    const SampleRate r = SampleRate::OfHz(std::stoull(rate));
    const std::string sr = dir_.File("ours.sr");
    WriteFileAtomically(sr, WriteSigrokSession(st, r));
    const test::CommandResult show = test::RunCommand("sigrok-cli -i " + sr + " --show 2>/dev/null");
    EXPECT_NE(show.Out.find(std::string("Samplerate: ") + rate + "\n"), std::string::npos) << show.Out;
    EXPECT_EQ(SigrokSamples("-i " + sr, 2), ours) << rate;
    const ImportedCapture back = ReadSigrokSession(ReadWholeFile(sr), {});
    EXPECT_EQ(back.Rate, r);
  }
  const std::string vcd = dir_.File("ours.vcd");
  WriteFileAtomically(vcd, WriteVcd(st, SampleRate::OfHz(16000000)));
  EXPECT_EQ(SigrokSamples("-I vcd:downsample=625 -i " + vcd, 2), ours);
}

TEST_F(SigrokInterop, OurVcdOfChangesOnEvenSamplesReadsBackWhole) {
  // 3 ns, every change on an even sample: our reader and sigrok-cli (three
  // 1 ns units a sample) both give every sample written.
  CaptureState st;
  st.AddrEnd = 4095;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t((k / 2) * 40503u);
  const std::vector<uint16_t> ours(test::Words(st).begin(), test::Words(st).begin() + 4096);
  const std::string vcd = dir_.File("even.vcd");
  const std::string text = WriteVcd(st, 3);
  WriteFileAtomically(vcd, text);
  const ImportedCapture in = ReadVcd(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), {});
  EXPECT_EQ(test::StoreWords(in.Samples), ours);
  EXPECT_EQ(SigrokSamples("-I vcd:downsample=3 -i " + vcd, 2), ours);
}

}  // namespace
}  // namespace zv
