// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli diff A B: cmp's exit status (0 identical, 1 different, 2
// trouble), the list of differences as text and JSON, the alignment and
// tolerance options.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cli_test_util.h"
#include "common/run_command.h"
#include "model/file_io.h"

namespace zv {
namespace {

// Compares pairs of captures through the diff command and checks its exit status together with the
// text or JSON it prints. Most pairs are raw word files which the fixture writes from vectors, so
// that a test can place a difference at an exact sample and bit. Raw files carry no sample period;
// times appear in the output only when --period is given. A real session exported to other formats
// and read back covers the identical case.
class CliDiff : public ::testing::Test {
 protected:
  // Raw sample words as a .bin file (read with --period).
  std::string Bin(const std::string& name, const std::vector<uint16_t>& w) {
    // Two bytes per sample, copied in the byte order of the machine.
    std::vector<uint8_t> bytes(w.size() * 2);
    std::memcpy(bytes.data(), w.data(), bytes.size());
    const std::string path = dir_.File(name);
    WriteFileAtomically(path, bytes);
    return path;
  }
  static std::vector<uint16_t> Words() {
    std::vector<uint16_t> w(512 * 1024);
    // The first term changes every 7 samples and the second every 512, so the words vary along the
    // 524288 samples and a shifted comparison would not look equal.
    for (size_t k = 0; k < w.size(); ++k) w[k] = uint16_t((k / 7) ^ (k >> 9));
    return w;
  }
  test::TempDir dir_;
};

TEST_F(CliDiff, ACaptureAndItsOwnExportReadBackAreIdentical) {
  const std::string sr = test::Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr");
  // Both formats carry the sample period, so the exported file can be compared without --period.
  for (const char* format : {"vcd", "sr"}) {
    SCOPED_TRACE(format);
    const std::string out = dir_.File(std::string("back.") + format);
    ASSERT_EQ(test::Cli({"export", format, sr, out}).Status, 0);
    const test::CliRun r = test::Cli({"diff", sr, out});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("Identical: ", 0), 0u) << r.Out;
  }
}

TEST_F(CliDiff, AOneBitChangeIsListedAtItsSampleAndChannel) {
  std::vector<uint16_t> a = Words(), b = a;
  // Bit 10 is channel 11, since channels count from 1. At 20 ns, sample 300001 lies at 6000020 ns.
  b[300001] ^= 1u << 10;
  const std::string pa = Bin("a.bin", a), pb = Bin("b.bin", b);
  const test::CliRun r = test::Cli({"diff", pa, pb, "--period", "20ns"});
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Out, "sample 300001 (6000020ns), 1 sample, channel 11\n1 difference\n");
  // Without --period the comparison still works, since both files lack a time base and sample
  // numbers are enough.
  const test::CliRun j = test::Cli({"diff", pa, pb, "--json"});
  EXPECT_EQ(j.Status, 1);
  EXPECT_NE(j.Out.find("\"identical\": false"), std::string::npos) << j.Out;
  EXPECT_NE(j.Out.find("{\"first\": 300001, \"length\": 1, \"channels\": [11]}"), std::string::npos) << j.Out;
  EXPECT_EQ(test::Cli({"diff", pa, pa}).Status, 0);
}

TEST_F(CliDiff, AlignmentAndToleranceOptions) {
  std::vector<uint16_t> a(4096, 0), b(4096 - 100, 0);
  for (size_t k = 1000; k < a.size(); ++k) a[k] = 1;
  for (size_t k = 902; k < b.size(); ++k) b[k] = 1;  // the same edge, 2 samples late, b 100 samples shorter
  const std::string pa = Bin("a.bin", a), pb = Bin("b.bin", b);
  // Sample k of B is set against k + 100 of A. B's edge at 902 lands on 1002 while A's is at 1000,
  // so samples 1000 and 1001 differ.
  const test::CliRun late = test::Cli({"diff", pa, pb, "--align", "100"});
  EXPECT_EQ(late.Status, 1);
  EXPECT_NE(late.Out.find("samples 100..4095 of A compared\nsample 1000, 2 samples, channel 1\n"), std::string::npos)
      << late.Out;
  // The tolerance of 2 accepts the late edge, leaving no difference in the 4096 - 100 = 3996
  // common samples. The status is still 1 because the captures do not cover the same stretch. A
  // plus sign before the offset is allowed.
  const test::CliRun jitter = test::Cli({"diff", pa, pb, "--align", "+100", "--tolerance", "2"});
  EXPECT_EQ(jitter.Status, 1) << "A's first 100 samples have nothing against them";
  EXPECT_NE(jitter.Out.find("No difference in 3996 samples"), std::string::npos) << jitter.Out;
  EXPECT_EQ(test::Cli({"diff", pa, pa, "--align", "trigger", "--tolerance", "0"}).Status, 0);
}

TEST_F(CliDiff, TroubleExitsWithTwo) {
  const std::string pa = Bin("a.bin", Words());
  const std::string dat = dir_.File("a.dat");
  // Gives the same words a period of 20 ns, for the case below that sets them against the raw file
  // without one.
  ASSERT_EQ(test::Cli({"export", "sr", pa, dat + ".sr", "--period", "20ns"}).Status, 0);
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  for (const Case& c : {
           Case{{"diff", pa, dir_.File("missing.bin")}, "Error: "},
           Case{{"diff", pa, dat + ".sr"}, "different rates (no time base, 20ns)"},
           Case{{"diff", pa, pa, "--align", "middle"}, "Bad --align 'middle'"},
           Case{{"diff", pa, pa, "--tolerance", "-1"}, "Bad --tolerance '-1'"},
           Case{{"diff", pa}, ""},
       }) {
    // Names the failing case by its last argument.
    SCOPED_TRACE(c.args.back());
    const test::CliRun r = test::Cli(c.args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
  }
}

}  // namespace
}  // namespace zv
