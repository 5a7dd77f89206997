// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli decode pd over several files, files without a sample rate,
// and what may reach the decoders' interpreter as a decoder id.
#include <gtest/gtest.h>

#include "cli_test_util.h"
#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/sigrok_session.h"
#include "model/file_io.h"

namespace zv {
namespace {

#ifdef ZORVANE_HAS_SIGROKDECODE

TEST(CliSigrokBatch, EachFileIsDecodedAndNamedAndAFailingOneDoesNotEndTheBatch) {
  const std::string uart = test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr");
  const std::string spec = "uart:rx=1:baudrate=115200";
  const test::CliRun one = test::Cli({"decode", "pd", uart, "-P", spec, "-A", "uart=rx-data"});
  ASSERT_EQ(one.Status, 0) << one.Err;
  ASSERT_NE(one.Out, "");

  const test::CliRun text = test::Cli({"decode", "pd", uart, uart, "-P", spec, "-A", "uart=rx-data"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  const std::string head = "==> " + uart + " <==\n";
  EXPECT_EQ(text.Out, head + one.Out + head + one.Out);

  // A file that cannot be read is reported; the files after it are decoded.
  // In JSON every object names its file first.
  const test::CliRun alone = test::Cli({"decode", "pd", uart, "-P", spec, "-A", "uart=rx-data", "--json"});
  ASSERT_EQ(alone.Status, 0) << alone.Err;
  std::string named;
  for (size_t pos = 0; pos < alone.Out.size(); pos = alone.Out.find('\n', pos) + 1) {
    ASSERT_EQ(alone.Out[pos], '{');
    named += "{\"file\":\"" + uart + "\"," + alone.Out.substr(pos + 1, alone.Out.find('\n', pos) - pos);
  }
  const test::CliRun json =
      test::Cli({"decode", "pd", uart, "/nonexistent.sr", uart, "-P", spec, "-A", "uart=rx-data", "--json"});
  EXPECT_EQ(json.Status, 1);
  EXPECT_NE(json.Err.find("/nonexistent.sr"), std::string::npos) << json.Err;
  EXPECT_EQ(json.Out, named + named);
}

// A session without a rate and raw words without --period decode with the
// decoders that need no rate, as with one; those that need one say so.
TEST(CliSigrokBatch, AFileWithoutARateDecodesWithDecodersThatNeedNone) {
  CaptureState st;
  st.AddrEnd = 4095;
  std::vector<uint16_t>& words = test::Samples(st);
  for (size_t i = 0; i < 4096; ++i) words[i] = uint16_t((i / 10) ^ (i / 10) >> 1) & 0xF;  // a Gray counter
  test::TempDir dir;
  const std::string sr = dir.File("norate.sr"), bin = dir.File("words.bin");
  WriteFileAtomically(sr, WriteSigrokSession(st, SampleRate()));
  test::PutFile(bin, std::string(reinterpret_cast<const char*>(words.data()), 4096 * 2));
  const std::string gray = "graycode:d0=1:d1=2:d2=3:d3=4";
  // The counts (the intervals and averages need the rate).
  const test::CliRun timed = test::Cli({"decode", "pd", bin, "--period", "1us", "-P", gray, "-A", "graycode=count"});
  ASSERT_EQ(timed.Status, 0) << timed.Err;
  ASSERT_NE(timed.Out, "");
  for (const std::string& file : {sr, bin}) {
    const test::CliRun r = test::Cli({"decode", "pd", file, "-P", gray, "-A", "graycode=count"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Out == timed.Out) << file;
    const test::CliRun uart = test::Cli({"decode", "pd", file, "-P", "uart:rx=1"});
    EXPECT_EQ(uart.Status, 1);
    EXPECT_EQ(uart.Err, "Error: uart: needs the sample rate, and the file gives none (give it with --period)\n");
  }
}

// The library imports a decoder id as a Python module: only its own
// decoders may be named.
TEST(CliSigrokBatch, AnIdThatIsNoDecoderOfTheLibraryIsRefused) {
  const std::string uart = test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr");
  for (const char* id : {"this", "os", "sys", "common", "antigravity"}) {
    const test::CliRun r = test::Cli({"decode", "pd", uart, "-P", id, "--json"});
    EXPECT_EQ(r.Status, 2) << id;
    EXPECT_EQ(r.Err, "zorvane-cli: " + std::string(id) + ": no such decoder (see 'zorvane-cli decoders')\n");
    EXPECT_EQ(r.Out, "") << id;
  }
}

#endif

}  // namespace
}  // namespace zv
