// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's device routines over the real library on the simulated kit.
#include "app/device_commands.h"

#include <gtest/gtest.h>

#include "common/capture_edit.h"
#include "model/errors.h"
#include "tests/app/device_fixture.h"

namespace zv {
namespace {

using zorvane::sim::Bus;
using zorvane::sim::Faults;

// On the simulated kit and on the libusb backend against an emulated analyser.
class DeviceCommands : public DeviceFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The base class resets the bus, so it runs before instant completion is set and the kit named
  // by the parameter is opened. The 512K depth and 8K trigger typed here reappear in the start
  // packet and in the read-back sizes the tests expect.
  void SetUp() override {
    DeviceFixture::SetUp();
    Bus::Instance().SetInstantCompletion(true);
    UseKit(GetParam());
    f.EdtAddrEnd.Text = "512";
    f.EdtTrigPst.Text = "8";
  }
};

// Each version byte holds two numbers, the high nibble before the dot and the low nibble after it
// in decimal: 0x1A reads 1.10, not 1.A. The setup packet is a vendor request to the device whose
// last two bytes, low byte first, give the length of the two-byte command.
TEST_P(DeviceCommands, QueryVersionFillsTheStatusPanel) {
  Bus::Instance().At(0)->SetVersions(0x12, 0x1A);
  QueryVersion(f);
  EXPECT_EQ(f.St.HwVersion, 0x12);
  EXPECT_EQ(f.St.FwVersion, 0x1A);
  EXPECT_EQ(f.StbInf.Panel[5], "HW:1.2 FW:1.10");
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC1, 0x00}));
  EXPECT_EQ(LastSetup(), (std::array<uint8_t, 8>{0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00}));

  // A device answering 0/0 is shown, yet counts as not detected.
  Bus::Instance().At(0)->SetVersions(0, 0);
  QueryVersion(f);
  EXPECT_EQ(f.StbInf.Panel[5], "HW:0.0 FW:0.0");
  EXPECT_FALSE(f.St.DeviceDetected());
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_P(DeviceCommands, NoAnalyserLeavesVersionsAtZeroWithoutAMessage) {
  // A version left from an earlier query, which the failed one must clear.
  f.St.HwVersion = 0x12;
  SetAnalysers(0);
  QueryVersion(f);
  EXPECT_EQ(f.St.HwVersion, 0);
  EXPECT_EQ(f.St.FwVersion, 0);
  EXPECT_EQ(f.StbInf.Panel[5], "设备未连接");
  EXPECT_TRUE(prompter.Messages.empty());

  MenuTestPatternClick(f, kPattern55AA);
  EXPECT_EQ(prompter.Messages, (std::vector<std::string>{"没有检测到设备，请确保设备已连接！"}));
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_EQ(redraws, 0);
}

// Bytes 11 and 12 carry the depth less one in K, low byte first: 512 - 1 = 0x01FF goes out as FF
// 01. Bytes 13 and 14 carry the trigger position the same way, 8 as 08 00.
TEST_P(DeviceCommands, StartSendsThePacketAndStartsThePollTimer) {
  SendStartCommand(f);
  EXPECT_EQ(LastSetup()[6], 16);
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
                                                 0x01, 0x08, 0x00, 0x54}));
  EXPECT_TRUE(f.TimerPaint.Enabled);
  EXPECT_EQ(f.TimerPaint.Interval, 500);
  EXPECT_TRUE(f.LEDWork);
  EXPECT_EQ(PollCapture(f), CaptureResult::Complete);  // the simulated capture completes at once

  TbBtnStopClick(f);
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC4, 0x01}));
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_FALSE(f.LEDWork);
}

TEST_P(DeviceCommands, StartWithABoxThatIsNoNumberSendsNothing) {
  f.EdtAddrEnd.Text = "5.2";
  Bus::Instance().At(0)->ClearLogs();
  // The boxes are converted before the first transfer, so the exception leaves the control log
  // empty and the timer off.
  EXPECT_THROW(SendStartCommand(f), ConversionError);
  EXPECT_TRUE(Bus::Instance().At(0)->ControlLog().empty());
  EXPECT_FALSE(f.TimerPaint.Enabled);
}

TEST_P(DeviceCommands, ReadBackWithANegativeDepthSendsNothing) {
  // A box that holds a sign (dropped text) would ask for 4 GiB of samples.
  QueryVersion(f);
  // Cleared after the version query, so whatever the log holds below would come from the
  // read-back.
  Bus::Instance().At(0)->ClearLogs();
  f.EdtAddrEnd.Text = "-1";
  test::Samples(f.St)[0] = 0x1234;
  EXPECT_THROW(ReadBack(f, kPatternZero), ConversionError);
  EXPECT_TRUE(Bus::Instance().At(0)->ControlLog().empty());
  EXPECT_EQ(test::Words(f.St)[0], 0x1234);
  EXPECT_EQ(redraws, 0);
}

TEST_P(DeviceCommands, ReadBackCountsAndStoresLittleEndianWords) {
  struct Case {
    const char* depth;
    std::vector<uint8_t> command;
    uint32_t words;
  };
  // The last two command bytes count blocks of 512 samples, low byte first: 1024 / 512 = 2 gives
  // 02 00, and 524288 / 512 = 1024 = 0x0400 gives 00 04.
  for (const Case& c : {Case{"1", {0xC2, 0x04, 0x02, 0x00}, 1024}, Case{"512", {0xC2, 0x04, 0x00, 0x04}, 524288}}) {
    std::fill(test::Samples(f.St).begin(), test::Samples(f.St).end(), uint16_t(0xEEEE));
    f.EdtAddrEnd.Text = c.depth;
    redraws = 0;
    MenuTestPatternClick(f, kPatternCounter);
    EXPECT_EQ(LastCommand(), c.command) << c.depth;
    EXPECT_EQ(LastSetup()[6], 4);
    // Words 255 and 256 tell the byte order: swapped, 256 would read as 1. The counter wraps at 16
    // bits, so the last word of 512K, 524287, is 0xFFFF.
    for (uint32_t k : {0u, 1u, 255u, 256u, c.words - 1}) EXPECT_EQ(test::Words(f.St)[k], uint16_t(k)) << k;
    // The first word past the requested depth keeps the fill; the guard keeps the index inside the
    // sample memory.
    if (c.words < kSampleWords) { EXPECT_EQ(test::Words(f.St)[c.words], 0xEEEE); }
    EXPECT_EQ(redraws, 1);
  }
  // 1 MiB arrives in four library chunks.
  auto reads = Bus::Instance().At(0)->BulkReadLog();
  ASSERT_GE(reads.size(), 4u);
  // Only the last four reads belong to the 512K case, the log also holding earlier ones: 4 *
  // 262144 = 1048576 bytes, two for each of the 524288 samples.
  EXPECT_EQ(std::vector<uint32_t>(reads.end() - 4, reads.end()), std::vector<uint32_t>(4, 262144));
}

TEST_P(DeviceCommands, TestPatternsFillTheSampleMemory) {
  const std::pair<uint8_t, uint16_t> cases[] = {{kPatternZero, 0x0000}, {kPatternOnes, 0xFFFF}, {kPattern55AA, 0x55AA}};
  for (auto [mode, word] : cases) {
    MenuTestPatternClick(f, mode);
    // The init capture is needed because C++17 lambdas cannot capture a structured binding by
    // name.
    EXPECT_TRUE(std::all_of(test::Words(f.St).begin(), test::Words(f.St).end(), [w = word](uint16_t v) {
      return v == w;
    })) << int(mode);
  }
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_P(DeviceCommands, FailedReadBackKeepsTheSamplesAndStopsTheTimer) {
  QueryVersion(f);
  std::fill(test::Samples(f.St).begin(), test::Samples(f.St).end(), uint16_t(0x1234));
  f.TimerPaint.Enabled = true;
  Faults faults;
  // Counted from 0, so two chunks arrive before the failure. The samples must still be untouched:
  // a partial transfer may not reach them.
  faults.failBulkRead = 2;  // the third of four chunks
  Bus::Instance().SetFaults(faults);
  ReadBack(f, kPattern55AA);
  EXPECT_TRUE(std::all_of(test::Words(f.St).begin(), test::Words(f.St).end(), [](uint16_t v) { return v == 0x1234; }));
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_EQ(redraws, 0);
  ASSERT_EQ(prompter.Messages.size(), 2u);
  // rfind with position 0 is a prefix test; the error number after the $ is left open. The
  // library's message comes before the program's own.
  EXPECT_EQ(prompter.Messages[0].rfind("lib: ReadPipes: WDU_Transfer() failed: error $", 0), 0u)
      << prompter.Messages[0];
  EXPECT_EQ(prompter.Messages[1], "传输错误，请检查设备是否连接！");
}

TEST_P(DeviceCommands, FailedPollAndStalledStopReportTheTransferError) {
  f.TimerPaint.Enabled = true;
  f.LEDWork = true;
  Faults faults;
  // The poll's reply is the first bulk read after the faults are set.
  faults.failBulkRead = 0;
  Bus::Instance().SetFaults(faults);
  EXPECT_EQ(PollCapture(f), CaptureResult::PollFailed);
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_EQ(prompter.Messages.back(), "传输错误，请检查设备是否连接！");

  // A stopped command the analyser refuses is not a success: the LED stays.
  f.TimerPaint.Enabled = true;
  prompter.Clear();
  // Drops the bulk fault, so the stall is the only one in force for the stop command.
  faults = {};
  faults.stallNextControl = true;
  Bus::Instance().SetFaults(faults);
  TbBtnStopClick(f);
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_TRUE(f.LEDWork);
  ASSERT_EQ(prompter.Messages.size(), 2u);
  EXPECT_EQ(prompter.Messages[0].rfind("lib: WriteSetupPipe: WDU_Transfer() failed: error $", 0), 0u);
  EXPECT_EQ(prompter.Messages[1], "传输错误，请检查设备是否连接！");
}

// Runs every TEST_P above once per kit, with KitName supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Kits, DeviceCommands, ::testing::Values("sim", "usb"), zorvane::emulated::KitName);

// Built on the plain fixture, as it picks its kits itself. A query that succeeds after the unknown
// name must also clear the tool tip, or the old complaint would stay beside a valid version.
TEST_F(DeviceFixture, UnknownKitIsNamedInThePanelsToolTip) {
  UseKit("bogus");
  QueryVersion(f);
  EXPECT_EQ(f.StbInf.Panel[5], "设备未连接");
  EXPECT_EQ(f.StbInf.Hint[5], "ZORVANE_KIT=\"bogus\" 不是可用的设备接口（可用：usb、sim）");
  EXPECT_TRUE(prompter.Messages.empty());
  UseKit("sim");
  QueryVersion(f);
  EXPECT_EQ(f.StbInf.Panel[5], "HW:1.2 FW:1.10");
  EXPECT_EQ(f.StbInf.Hint[5], "");
}

}  // namespace
}  // namespace zv
