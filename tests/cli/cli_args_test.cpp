// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli's command line: help texts, usage errors (exit 2), data
// errors (exit 1), one line on stderr and nothing written on failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_test_util.h"
#include "common/run_command.h"

namespace zv {
namespace {

// Runs the command line with good and bad arguments and compares status, standard output and
// standard error. Most cases call test::Cli and get the two streams apart; the last test also
// starts the built program through a shell, to show that its exit status and its message agree
// with those results. Argument mistakes must end with status 2, unreadable input with status 1,
// and neither may leave an output file where one is checked for.
TEST(CliArgs, HelpListsEveryCommandAndEachCommandsOptions) {
  const test::CliRun top = test::Cli({"--help"});
  EXPECT_EQ(top.Status, 0);
  for (const char* c : {"info FILE", "decode uart FILE", "decode i2c FILE", "decode spi FILE", "decode freq FILE",
                        "export csv FILE OUT", "export bin FILE OUT", "export vcd FILE OUT", "export sr FILE OUT",
                        "glitch FILE", "capture OUT"}) {
    // The two leading spaces and the trailing one tie the match to a whole entry of the list, so a
    // longer command that merely contains the same words does not count.
    EXPECT_NE(top.Out.find("  " + std::string(c) + " "), std::string::npos) << c;
  }
  const test::CliRun spi = test::Cli({"decode", "spi", "--help"});
  EXPECT_EQ(spi.Status, 0);
  // rfind from position 0 makes this a prefix test: the usage must open the help text.
  EXPECT_EQ(spi.Out.rfind("Usage:\n  zorvane-cli decode spi FILE [OPTION…]\n", 0), 0u) << spi.Out;
  for (const char* o : {"--cs N", "--sck N", "--miso N", "--mosi N", "--lsb-first", "--falling", "--range all|A:B",
                        "--csv", "--period PERIOD", "-h, --help"}) {
    EXPECT_NE(spi.Out.find(o), std::string::npos) << o;
  }
  const test::CliRun group = test::Cli({"export", "--help"});
  EXPECT_EQ(group.Status, 0);
  EXPECT_NE(group.Out.find("zorvane-cli export sr FILE OUT"), std::string::npos);
  EXPECT_EQ(test::Cli({"-V"}).Out, "zorvane-cli 1.23\n");
}

TEST(CliArgs, BadArgumentsGiveOneLineAndStatusTwo) {
  const std::string sr = test::Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr");
  // The message for a missing decode format depends on the build: with ZORVANE_HAS_SIGROKDECODE
  // defined the list also names pd. A new format has to be added to both branches.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{}, "zorvane-cli: Missing command (see 'zorvane-cli --help')\n"},
      {{"frobnicate"}, "zorvane-cli: Unknown command 'frobnicate' (see 'zorvane-cli --help')\n"},
#ifdef ZORVANE_HAS_SIGROKDECODE
      {{"decode"}, "zorvane-cli: Missing decode format (uart, i2c, spi, freq, pd, session)\n"},
#else
      {{"decode"}, "zorvane-cli: Missing decode format (uart, i2c, spi, freq, session)\n"},
#endif
      {{"export", "png", "a", "b"}, "zorvane-cli: Unknown export format 'png' (csv, bin, vcd, sr)\n"},
      {{"export", "vcd", sr}, "zorvane-cli: Missing OUT (usage: zorvane-cli export vcd FILE OUT [OPTION…])\n"},
      {{"export", "vcd", sr, "a", "b"},
       "zorvane-cli: Unexpected argument 'b' (usage: zorvane-cli export vcd FILE OUT [OPTION…])\n"},
      {{"export", "vcd", "--fast", sr, "o"}, "zorvane-cli: Unknown option --fast\n"},
      {{"export", "vcd", "-x", sr, "o"}, "zorvane-cli: Unknown option -x\n"},
      {{"export", "vcd", sr, "o", "--period"}, "zorvane-cli: Missing argument for --period\n"},
      {{"export", "vcd", sr, "o", "--period=5xs"},
       "zorvane-cli: invalid sample period '5xs' (e.g. 20ns, 1us, 62.5ns, 16MHz) for --period\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun r = test::Cli(c.args);
    EXPECT_EQ(r.Status, 2) << c.err;
    // Compared as a whole, so a second line or a changed hint fails the test, not just a missing
    // message.
    EXPECT_EQ(r.Err, c.err);
    EXPECT_EQ(r.Out, "");
  }
}

TEST(CliArgs, UnreadableFilesGiveStatusOneAndWriteNothing) {
  test::TempDir dir;
  // One output path serves all the cases, so a file left behind by one of them also fails the
  // checks that follow.
  const std::string out = dir.File("out.vcd"), bad = dir.File("bad.sr");
  // Begins with the signature of a zip entry but holds no archive, so looking at the first four
  // bytes is not enough to accept it.
  test::PutFile(bad, "PK\x03\x04 not really");
  const struct {
    std::string in;
    std::string err;
  } cases[] = {
      {dir.File("missing.sr"), "Error: File not found: " + dir.File("missing.sr") + "\n"},
      {bad, "Error: not a sigrok session file: Not a zip archive: " + bad + "\n"},
      {dir.File("x.txt"), "Error: File not found: " + dir.File("x.txt") + "\n"},
  };
  // x.txt must not exist yet while this table runs: its case shows that a missing file is reported
  // as missing even when its extension is unknown.
  for (const auto& c : cases) {
    const test::CliRun r = test::Cli({"export", "vcd", c.in, out});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, c.err);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Now that the file exists, the same path gets past the first check and fails on its format
  // instead.
  test::PutFile(dir.File("x.txt"), "hello");
  EXPECT_EQ(test::Cli({"export", "vcd", dir.File("x.txt"), out}).Err,
            "Error: unknown file format (expected .dat, .sr, .vcd or .bin): " + dir.File("x.txt") + "\n");

  // The program itself: the same status, the same line.
  const test::CommandResult r =
      test::RunCommand(std::string(ZORVANE_CLI) + " export sr " + dir.File("missing.sr") + " " + out + " 2>&1");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "Error: File not found: " + dir.File("missing.sr") + "\n");
  // Only the status matters here; the message is thrown away to keep it out of the test log.
  EXPECT_EQ(test::RunCommand(std::string(ZORVANE_CLI) + " decode 2>/dev/null").Status, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace zv
