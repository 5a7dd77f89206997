// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli on a session file: info lists its decoders, markers and note;
// decode session prints the saved decoders' annotations as decode pd does.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_test_util.h"
#include "files/capture_loader.h"
#include "files/session_file.h"

namespace zv {
namespace {

// Builds a session file from a UART capture, then runs the command line in-process on it and
// checks the exit status and printed text. Both tests start from the same helper, which loads the
// capture, attaches decoders, markers and a note, saves them and returns the path. The expected
// strings therefore depend on the values set there, and on the order in which decoders and markers
// are added.
const char* const kUart = "uart_hello_world_8n1_115200/hello_world_8n1_115200.sr";

// The UART capture with a built-in RS232 decoder (channel 1, 115200) and,
// where built in, sigrok's uart on it; two markers and a note.
std::string UartSession() {
  const LoadedCapture lc = LoadCapture(test::Fixture(kUart));
  SessionState s;
  s.Decoders.push_back({"builtin uart 0 115200 0 8", {}});
#ifdef ZORVANE_HAS_SIGROKDECODE
  // Being added second makes this decoder number 2, which the "--decoder 2" run and the "# 2: "
  // heading rely on.
  s.Decoders.push_back({"sigrok uart:c.rx=1:o.baudrate=115200", {{0, 1}}});
#endif
  Marker a;
  a.Name = "开始";
  a.Pos = 14;
  // The line break is deliberate: info must print it as a space to keep the marker on one line,
  // while its JSON must escape it as \n.
  a.Note = "第一个字节\n'H'";
  Marker b;
  b.Name = "M2";
  b.Pos = 83;
  s.Markers = {a, b};
  s.CaptureNote = "hello world 串口";
  const std::string path = (std::filesystem::temp_directory_path() / "zv_cli_session.zvs").string();
  SaveSessionFile(path, *lc.St, lc.Rate(), CaptureClock::Internal, s);
  return path;
}

TEST(CliSession, InfoListsDecodersMarkersAndTheNote) {
  const std::string path = UartSession();
  const test::CliRun r = test::Cli({"info", path});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Format: zvs\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Note: hello world 串口\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Decoders:\n- 1: RS232"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("- 开始: sample 14 ("), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find(": 第一个字节 'H'\n- M2: sample 83"), std::string::npos) << r.Out;
  const test::CliRun j = test::Cli({"info", path, "--json"});
  ASSERT_EQ(j.Status, 0) << j.Err;
  EXPECT_NE(j.Out.find("\"note\": \"hello world 串口\""), std::string::npos) << j.Out;
  EXPECT_NE(j.Out.find("{\"name\": \"开始\", \"sample\": 14,"), std::string::npos) << j.Out;
  EXPECT_NE(j.Out.find("\"note\": \"第一个字节\\n'H'\"}"), std::string::npos) << j.Out;
}

TEST(CliSession, DecodeSessionPrintsTheSavedDecodersAsDecodePdDoes) {
  const std::string path = UartSession();
  const test::CliRun r = test::Cli({"decode", "session", path});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.Out.rfind("# 1: RS232", 0), 0u) << r.Out.substr(0, 200);
#ifdef ZORVANE_HAS_SIGROKDECODE
  const test::CliRun pd = test::Cli({"decode", "pd", test::Fixture(kUart), "-P", "uart:rx=1:baudrate=115200"});
  ASSERT_EQ(pd.Status, 0) << pd.Err;
  const test::CliRun only = test::Cli({"decode", "session", path, "--decoder", "2"});
  ASSERT_EQ(only.Status, 0) << only.Err;
  // Choosing one decoder prints no heading, so the output must equal decode pd's exactly.
  EXPECT_EQ(only.Out, pd.Out);
  const size_t second = r.Out.find("\n# 2: ");
  ASSERT_NE(second, std::string::npos);
  // Searching from second + 1 skips the line break before the heading and finds the one ending it;
  // the rest must be decoder 2's annotations alone.
  EXPECT_EQ(r.Out.substr(r.Out.find('\n', second + 1) + 1), pd.Out);
#endif
  // The session holds at most two decoders, so 9 is out of range.
  const test::CliRun bad = test::Cli({"decode", "session", path, "--decoder", "9"});
  EXPECT_EQ(bad.Status, 2);
  const test::CliRun notSession = test::Cli({"decode", "session", test::Fixture(kUart)});
  EXPECT_EQ(notSession.Status, 2);
}

}  // namespace
}  // namespace zv
