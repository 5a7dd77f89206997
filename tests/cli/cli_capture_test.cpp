// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli capture on the simulated analyser: the capture file it
// writes, the window's messages when no analyser answers or a transfer
// fails, the settings files it takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_test_util.h"
#include "common/run_command.h"
#include "device/device_texts.h"
#include "dialogs/channel_file.h"
#include "dialogs/trig_file.h"
#include "files/capture_file.h"
#include "simulator/sim_bus.h"

namespace zv {
namespace {

// Drives the capture command against the simulated analyser and reads back what it wrote. The
// simulated bus is a single shared instance, so SetUp and TearDown reset it around each test, and
// instant completion is switched on after the reset. A good run is checked through its capture
// file and by decoding that file again with the other commands; failing runs are checked through
// their message and the absence of an output file.
class CliCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    zorvane::sim::Bus::Instance().Reset();
    zorvane::sim::Bus::Instance().SetInstantCompletion(true);
  }
  // Clears the analyser count and the faults a test has set, which would otherwise reach the next
  // user of the shared bus.
  void TearDown() override { zorvane::sim::Bus::Instance().Reset(); }
  test::TempDir dir_;
};

TEST_F(CliCapture, WritesTheCaptureWithItsSettingsAndTheDecodersListTheScenario) {
  const std::string dat = dir_.File("cap.dat");
  const test::CliRun r = test::Cli({"capture", "--period", "20ns", "--depth", "256", "--trigger", "2", dat});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  const CaptureFile f = ReadCaptureFile(dat);
  // Index into the period list, which starts with 10ns at 0, so 20ns is 1.
  EXPECT_EQ(f.PeriodIndex, 1);
  EXPECT_EQ(f.TrigPstText, "2");
  EXPECT_EQ(f.AddrEndText, "256");
  // 256K is 262144 samples. If all of them equalled the first, the count would be 262144 and the
  // capture would hold no traffic at all.
  EXPECT_NE(std::count(f.SampleBuf.begin(), f.SampleBuf.begin() + 262144, f.SampleBuf[0]), 262144);

  // The scenario's traffic (simulator/README.md): RS232 text lines on 1,
  // I2C on 2/3, SPI on 4..7, a 1 MHz square wave on 8.
  const test::CliRun uart = test::Cli({"decode", "uart", dat, "--baud", "115200", "--csv"});
  ASSERT_EQ(uart.Status, 0) << uart.Err;
  std::string text;
  // Each turn takes the two hex digits after the next ",0x" as one character, then moves to the
  // start of the following line, so a CSV row gives one byte of the text.
  for (size_t i = 0; i < uart.Out.size();) {
    const size_t a = uart.Out.find(",0x", i);
    if (a == std::string::npos) break;
    text += char(std::stoi(uart.Out.substr(a + 3, 2), nullptr, 16));
    i = uart.Out.find('\n', a) + 1;
  }
  // Searched for anywhere in the text, because the capture may begin in the middle of a line of
  // traffic.
  EXPECT_NE(text.find("Hello from Zorvane "), std::string::npos) << uart.Out;

  const test::CliRun i2c = test::Cli({"decode", "i2c", dat, "--scl", "2", "--sda", "3"});
  EXPECT_NE(i2c.Out.find("Data = 0xA0 @ "), std::string::npos) << i2c.Out;
  EXPECT_NE(i2c.Out.find("NACK            @ "), std::string::npos);
  const test::CliRun spi = test::Cli({"decode", "spi", dat, "--cs", "4", "--sck", "5", "--miso", "7", "--mosi", "6"});
  EXPECT_NE(spi.Out.find("MISO = 0xFF\nMOSI = 0x9F\n"), std::string::npos) << spi.Out.substr(0, 400);
  const test::CliRun freq = test::Cli({"decode", "freq", dat});
  EXPECT_NE(freq.Out.find("08.Channel：1000KHz\n"), std::string::npos) << freq.Out;
  EXPECT_NE(freq.Out.find("11.Channel：1000Hz\n"), std::string::npos) << freq.Out;
}

TEST_F(CliCapture, NoAnalyserOrAFailedTransferGivesTheWindowsMessageAndNoFile) {
  const std::string dat = dir_.File("cap.dat");
  // With no analyser on the bus the command must stop before it creates the output file.
  zorvane::sim::Bus::Instance().SetAnalyserCount(0);
  test::CliRun r = test::Cli({"capture", dat});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, std::string(kTextNoDevice) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dat));

  // Puts the analyser back; otherwise the next run would end with the no-device message and never
  // reach the faulty transfer.
  zorvane::sim::Bus::Instance().SetAnalyserCount(1);
  zorvane::sim::Faults faults;
  // The count relies on instant completion: a capture that needed more status polls would move the
  // read-back to a later number.
  faults.failBulkRead = 2;  // counted from 0: version reply, status reply, then the read-back
  zorvane::sim::Bus::Instance().SetFaults(faults);
  r = test::Cli({"capture", "--depth", "4", "--trigger", "0", dat});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, std::string(kTextTransferError) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dat));
}

TEST_F(CliCapture, SettingsOfTheCommandLineAndOfSettingsFiles) {
  const std::string dat = dir_.File("cap.dat"), tst = dir_.File("t.tst"), csf = dir_.File("c.csf");
  // Bit 0 is channel 1. The first word selects channels; the second and third hold the level
  // before and after the edge, so 0 then 1 is a rising edge and 1 then 0 a falling one.
  WriteTrigFile(tst, TrigWords{0x0001, 0x0000, 0x0001});  // rising edge on channel 1
  CaptureState named;
  named.Channels.ChnName[0] = "TX";
  named.Channels.ChnValid[15] = 0;
  WriteChannelFile(csf, named.Channels);
  ASSERT_EQ(test::Cli({"capture", "--period", "1us", "--depth", "8", "--trigger", "1", "--trigger-file", tst,
                       "--channels", csf, dat})
                .Status,
            0);
  const CaptureFile f = ReadCaptureFile(dat);
  // 1us is the seventh period after 10, 20, 50, 100, 200 and 500 ns, hence index 6.
  EXPECT_EQ(f.PeriodIndex, 6);
  EXPECT_EQ(f.Trigger.TrigEnMask, 1);
  EXPECT_EQ(f.Trigger.TrigNowMask, 1);
  EXPECT_EQ(f.Channels.ChnName[0], "TX");
  EXPECT_EQ(f.Channels.ChnValid[15], 0);
  // The analyser got the trigger: the sample at the trigger position is the
  // rising edge of channel 1.
  EXPECT_EQ(f.SampleBuf[1023] & 1, 0);
  // --trigger 1 means 1K, so the trigger sits at sample 1 × 1024, and the sample before it must
  // still be low.
  EXPECT_EQ(f.SampleBuf[1024] & 1, 1);

  const std::string two = dir_.File("two.tst"), all = dir_.File("all.tst");
  WriteTrigFile(two, TrigWords{0x0003, 0x0002, 0x0001});  // rising on 1, falling on 2
  // All sixteen channels at once, the extreme case of the rule that only one channel may have an
  // edge.
  WriteTrigFile(all, TrigWords{0xFFFF, 0x0000, 0xFFFF});  // rising on every channel
  const std::string twoErr = "Error: 不能设置两个或以上通道为沿触发: " + two + "\n";
  const std::string allErr = "Error: 不能设置两个或以上通道为沿触发: " + all + "\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } bad[] = {
      {{"capture", "--trigger-file", two, dir_.File("x.dat")}, twoErr},
      {{"capture", "--trigger-file", all, dir_.File("x.dat")}, allErr},
      {{"capture", "--period", "30ns", dat},
       "zorvane-cli: Invalid value '30ns' for --period (one of 10ns, 20ns, 50ns, "},
      {{"capture", "--depth", "0", dat}, "zorvane-cli: Invalid value '0' for --depth (a whole number from 1 to 512)\n"},
      {{"capture", "--depth", "16", "--trigger", "16", dat}, "zorvane-cli: --trigger 16 is not below --depth 16\n"},
      {{"capture", "--trigger-file", dir_.File("none.tst"), dir_.File("x.dat")}, "Error: File not found: "},
  };
  // The expected text is matched as a prefix, so entries may leave out their variable end, such as
  // the rest of the period list or the path of the missing file.
  for (const auto& b : bad) {
    const test::CliRun r = test::Cli(b.args);
    EXPECT_EQ(r.Err.rfind(b.err, 0), 0u) << r.Err;
    // Checked on x.dat only, since cap.dat already exists from the good capture at the top of this
    // test.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.dat")));
  }
}

}  // namespace
}  // namespace zv
