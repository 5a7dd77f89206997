// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli capture --continuous on the simulated analyser, its clock set
// by hand (every capture of a run starts at the same time then): the stop
// conditions over the scenario's faults, the folder and the history file,
// and the usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli_test_util.h"
#include "common/run_command.h"
#include "files/history_file.h"
#include "simulator/sim_bus.h"

namespace zv {
namespace {

// Drives the continuous capture command against a simulated bus whose time stands still until a
// test moves it. The fixture resets the shared bus, gives it a manual clock and keeps a temporary
// folder. A test first picks a moment of the scenario with At, then runs the command and checks
// exit status, printed lines and written files. The chosen moment decides whether a fault falls
// inside the capture, so At has to come before the run it is meant for. Status 0 stands for a
// finished run, 1 for a search without a match and 2 for refused options.
class CliContinuous : public ::testing::Test {
 protected:
  // The bus is a process-wide instance, so settings of an earlier test would leak in without the
  // reset. It comes first so that it cannot undo the two settings after it.
  void SetUp() override {
    zorvane::sim::Bus::Instance().Reset();
    zorvane::sim::Bus::Instance().SetInstantCompletion(true);
    zorvane::sim::Bus::Instance().SetClock(clock_);
  }
  // The bus outlives the fixture, so it is reset again for whichever test uses it next.
  void TearDown() override { zorvane::sim::Bus::Instance().Reset(); }
  // The captures start at t ms of the scenario.
  void At(double ms) { clock_->Set(uint64_t(ms * 1e6)); }
  // Shared with the bus, so a later Set through At reaches it without another SetClock. The clock
  // takes nanoseconds: At(38.5) sets 38500000.
  std::shared_ptr<zorvane::sim::ManualClock> clock_ = std::make_shared<zorvane::sim::ManualClock>();
  test::TempDir dir_;
};

// Incomplete on purpose: the callers append a capture limit and the output path through With.
const std::vector<std::string> kUntilError = {"capture", "--continuous", "--trigger", "0",
                                              "--until", "class:error",  "--decoder", "zv:uart:channel=1:baud=115200"};

// The list is taken by value, so the shared constants stay unchanged. The additions go to the end,
// which keeps OUT the last argument.
std::vector<std::string> With(std::vector<std::string> a, std::initializer_list<std::string> more) {
  a.insert(a.end(), more);
  return a;
}

TEST_F(CliContinuous, UntilAQueryMatchesWritesTheMatchingCaptureOrFailsAfterTheCount) {
  At(38.5);  // the framing error of line 16 at 45 ms
  const std::string out = dir_.File("match.dat");
  // The limit is 3, but the first capture already matches and ends the run, hence "1 captures" in
  // the closing message.
  test::CliRun r = test::Cli(With(kUntilError, {"--count", "3", out}));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.rfind("capture 1 ", 0), 0u) << r.Out;
  EXPECT_NE(r.Out.find(" match at samples "), std::string::npos) << r.Out;
  EXPECT_NE(r.Err.find("1 captures in "), std::string::npos) << r.Err;
  // Decoding the saved file again with the same query shows that the error is in the file itself
  // and not just in the printed line.
  const test::CliRun uart =
      test::Cli({"decode", "uart", out, "--baud", "115200", "--annotations", "--find", "class:error"});
  EXPECT_FALSE(uart.Out.empty());

  At(2.5);  // lines 1 to 4: no fault
  const std::string none = dir_.File("none.dat");
  r = test::Cli(With(kUntilError, {"--count", "3", none}));
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("no capture matched class:error"), std::string::npos) << r.Err;
  // Captures without a match still print one line each, so three lines mean that the whole count
  // was used.
  EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 3);
  EXPECT_FALSE(std::filesystem::exists(none));

  // The NACK of the write to the absent 0x90, in every I2C frame.
  r = test::Cli({"capture", "--continuous", "--count", "1", "--until", "0x90 && class:address-write", "--decoder",
                 "zv:i2c:scl=2:sda=3", dir_.File("nack.dat")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The clock still stands at 2.5 ms, so this looks at the same stretch of the scenario with a
  // query by class alone.
  r = test::Cli({"capture", "--continuous", "--count", "1", "--until", "class:nack", "--decoder", "zv:i2c:scl=2:sda=3",
                 dir_.File("nack.dat")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find(": NACK"), std::string::npos) << r.Out;
}

TEST_F(CliContinuous, UntilASignalConditionMatchesTheGlitch) {
  const std::vector<std::string> glitch = {"capture", "--continuous",   "--count",       "2", "--trigger",
                                           "0",       "--until-signal", "pulse:12<500ns"};
  At(20.5);  // the 100 ns pulse at 23.925 ms
  const std::string out = dir_.File("glitch.zvs");
  test::CliRun r = test::Cli(With(glitch, {out}));
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The pulse comes 23.925 - 20.5 = 3.425 ms after the start, which at 20 ns a sample is sample
  // 171250. Its 100 ns cover 5 samples, so the last one is 171254.
  EXPECT_NE(r.Out.find(" match at samples 171250..171254: pulse:12<500ns"), std::string::npos) << r.Out;
  EXPECT_EQ(LoadHistoryFile(out).Segments.size(), 1u);
  // This start lies after the pulse, so both captures pass without a match and the status is 1.
  At(30);
  EXPECT_EQ(test::Cli(With(glitch, {dir_.File("no.zvs")})).Status, 1);
}

TEST_F(CliContinuous, WritesEveryCaptureToAFolderOrTheHistoryToOneSession) {
  At(2.5);
  // The folder has to exist before the run: --out with a folder gives one file per capture, while
  // a .zvs path gives one session for all.
  std::filesystem::create_directory(dir_.File("caps"));
  test::CliRun r = test::Cli({"capture", "--continuous", "--count", "3", "--depth", "4", "--trigger", "0", "--out",
                              dir_.File("caps"), dir_.File("last.dat")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const char* name : {"capture-000001.zvs", "capture-000002.zvs", "capture-000003.zvs"})
    EXPECT_TRUE(std::filesystem::exists(dir_.File("caps/") + name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir_.File("last.dat")));

  const std::string h = dir_.File("history.zvs");
  // Four captures with a history of three: the session must end up with 3 segments, numbered from
  // 1.
  r = test::Cli({"capture", "--continuous", "--count", "4", "--history", "3", "--depth", "4", "--trigger", "0", "--out",
                 h, dir_.File("last.zvs")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const test::CliRun info = test::Cli({"info", h});
  ASSERT_EQ(info.Status, 0) << info.Err;
  EXPECT_NE(info.Out.find("Segments: 3 captures (shown: 3)\n- 1: "), std::string::npos) << info.Out;
  EXPECT_NE(info.Out.find("- 3: "), std::string::npos);
  // Depth 4 means 4 * 1024 = 4096 samples.
  EXPECT_NE(info.Out.find(", 4096 samples at 20ns, trigger sample 0\n"), std::string::npos);
  const test::CliRun json = test::Cli({"info", "--json", h});
  EXPECT_NE(json.Out.find("\"segments\": [\n    {\"number\": 1, \"time_ms\": "), std::string::npos) << json.Out;
  const test::CliRun seg = test::Cli({"export", "bin", "--segment", "2", h, dir_.File("seg2.bin")});
  ASSERT_EQ(seg.Status, 0) << seg.Err;
  // 4096 samples of two bytes each.
  EXPECT_EQ(std::filesystem::file_size(dir_.File("seg2.bin")), 8192u);
  // One past the last segment. The options are well formed, so this fails with 1 and not with the
  // usage status 2.
  EXPECT_EQ(test::Cli({"export", "bin", "--segment", "4", h, dir_.File("seg4.bin")}).Status, 1);
}

TEST_F(CliContinuous, RefusesOptionsThatDoNotGoTogether) {
  const std::string out = dir_.File("x.dat");
  // The rows cover missing partners, options that exclude each other and malformed values. The
  // last one asks for a pulse limit in time while sampling on an external clock, which gives no
  // sample period to measure it with.
  const std::vector<std::vector<std::string>> bad = {
      {"capture", "--count", "3", out},
      {"capture", "--continuous", out},
      {"capture", "--continuous", "--until", "class:error", out},
      {"capture", "--continuous", "--count", "2", "--decoder", "zv:uart", out},
      {"capture", "--continuous", "--until", "class:(", "--decoder", "zv:uart", out},
      {"capture", "--continuous", "--until", "x", "--until-signal", "gap:1>1ms", "--decoder", "zv:uart", out},
      {"capture", "--continuous", "--until-signal", "pulse:1", out},
      {"capture", "--continuous", "--until", "x", "--decoder", "zv:can", out},
      {"capture", "--continuous", "--until", "x", "--decoder", "zv:uart:channel=17", out},
      {"capture", "--continuous", "--until", "x", "--decoder", "zv:uart:speed=3", out},
      {"capture", "--continuous", "--count", "2", "--out", dir_.File("h.sr"), out},
      {"capture", "--continuous", "--seconds", "-1", out},
      {"capture", "--continuous", "--period", "外部上升沿", "--until-signal", "pulse:1<1us", out},
  };
  for (const auto& args : bad) {
    const test::CliRun r = test::Cli(args);
    // The argument before OUT is printed to tell which row failed.
    EXPECT_EQ(r.Status, 2) << args[args.size() - 2] << ": " << r.Err;
  }
  // The rows share one OUT path, so a single check covers them all.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace zv
