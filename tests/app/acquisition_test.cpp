// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture cycle end to end: the real library over the simulated kit,
// with the analyser's clock moved by hand.
#include "app/acquisition.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/device_commands.h"
#include "app/glitch.h"
#include "common/capture_edit.h"
#include "model/errors.h"
#include "model/form_reads.h"
#include "tests/app/device_fixture.h"
#include "view/status_display.h"

namespace zv {
namespace {

using zorvane::sim::Bus;
using zorvane::sim::Faults;
using zorvane::sim::ManualClock;

class Acquisition : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    Bus::Instance().SetClock(clock);
    f.EdtAddrEnd.Text = "1";
    f.EdtTrigPst.Text = "0";
    f.St.AddrEnd = 1023;
    f.St.TrigPst = 0;
  }
  void Select(ComboModel& box, const std::string& item) {
    box.ItemIndex = int(std::find(box.Items.begin(), box.Items.end(), item) - box.Items.begin());
    ASSERT_EQ(box.Text(), item);
  }
  // The analyser's copy of the capture, as the read-back delivers it.
  std::vector<uint16_t> DeviceMemory(size_t words) const { return Bus::Instance().At(0)->Memory(words); }
  std::vector<uint16_t> Capture(size_t words) const {
    return std::vector<uint16_t>(test::Words(f.St).begin(), test::Words(f.St).begin() + words);
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(Acquisition, StartLightsTheLedTicksUntilCompleteThenReadsBackAndEnds) {
  Select(f.CmbFreqChn, "08.Channel");  // the 1 MHz clock of the scenario
  TbBtnStartClick(f);                  // no version known yet: queried first
  auto log = Bus::Instance().At(0)->ControlLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].data, (std::vector<uint8_t>{0xC1, 0x00}));
  EXPECT_EQ(log[1].data[0], 0xC0);
  EXPECT_TRUE(f.St.DeviceDetected());
  EXPECT_TRUE(f.LEDWork);
  EXPECT_TRUE(f.TimerPaint.Enabled);
  EXPECT_EQ(f.TimerPaint.Interval, 500);

  TimerPaintTimer(f);  // the capture's time has not come
  EXPECT_TRUE(f.TimerPaint.Enabled);
  EXPECT_TRUE(f.LEDWork);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC1, 0x01}));

  clock->Advance(1'000'000'000);
  TimerPaintTimer(f);
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC2, 0x00, 0x02, 0x00}));
  EXPECT_EQ(Capture(1024), DeviceMemory(1024));
  EXPECT_NE(test::Words(f.St)[0] | test::Words(f.St)[600], 0);
  EXPECT_EQ(redraws, 1);
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_FALSE(f.LEDWork);
  // 20 ns per sample: a rising edge every 50 samples, exactly 1000000 Hz.
  EXPECT_EQ(f.StbInf.Panel[4], "08.Channel频率：1000KHz");
  EXPECT_EQ(CaptureRate(f).Ns(), 20u);
  EXPECT_TRUE(prompter.Messages.empty());

  // With the version known, Start sends the start command straight away.
  Bus::Instance().At(0)->ClearLogs();
  TbBtnStartClick(f);
  log = Bus::Instance().At(0)->ControlLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].data[0], 0xC0);
}

TEST_F(Acquisition, TheFiguresOfACaptureKeepItsPeriodWhateverTheBoxSaysLater) {
  Bus::Instance().SetInstantCompletion(true);
  Select(f.CmbFreqChn, "09.Channel");  // 100 kHz: four rising edges in 2K samples at 20 ns
  f.EdtAddrEnd.Text = "2";
  f.St.AddrEnd = 2047;
  f.MenuStaTime = true;
  f.MenuStaZero = true;
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 100);
  TbBtnStartClick(f);
  Select(f.TbCmbFre, "1us");  // chosen while the capture runs: for the next one
  TimerPaintTimer(f);
  EXPECT_EQ(test::CapturePeriodIndex(f.St), 1);
  EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");
  // Picking the channel again, the status bar and the period for the
  // decoders all stay with the capture's 20 ns.
  TbCmbFreChange(f);
  CmbFreqChnChange(f);
  EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");  // not 2KHz
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: 2000ns");
  ReadPeriodAndCursors(f);
  EXPECT_EQ(CaptureRate(f).Ns(), 20u);
  // An external clock in the box does not switch the capture's frequency off.
  Select(f.TbCmbFre, "外部上升沿");
  CmbFreqChnChange(f);
  EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");

  // The next capture is taken at 1 us: its figures follow.
  Select(f.TbCmbFre, "1us");
  TbBtnStartClick(f);
  Select(f.TbCmbFre, "10ns");
  // A failed read-back leaves the samples and their period as they were.
  Faults faults;
  faults.failBulkRead = 1;
  Bus::Instance().SetFaults(faults);
  TimerPaintTimer(f);
  EXPECT_EQ(test::CapturePeriodIndex(f.St), 1);
  EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");
  Bus::Instance().SetFaults(Faults{});
  prompter.Clear();
  Select(f.TbCmbFre, "1us");
  TbBtnStartClick(f);
  Select(f.TbCmbFre, "10ns");
  TimerPaintTimer(f);
  EXPECT_EQ(test::CapturePeriodIndex(f.St), 6);
  EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");  // not 10MHz
  StatusDisplay(f);                                        // as the redraw does
  EXPECT_EQ(f.StbInf.Panel[0], "光标1: 100us");

  // A test pattern has no sample period: its figures follow the box again.
  MenuTestPatternClick(f, kPatternCounter);
  EXPECT_EQ(test::CapturePeriodIndex(f.St), -1);
  ReadPeriodAndCursors(f);
  EXPECT_EQ(CaptureRate(f).Ns(), 10u);
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(Acquisition, StartWithoutAnalyserSaysNoDeviceAndStopsTheTimer) {
  Bus::Instance().SetAnalyserCount(0);
  f.TimerPaint.Enabled = true;
  TbBtnStartClick(f);
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_EQ(prompter.Messages.back(), "没有检测到设备，请确保设备已连接！");
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_FALSE(f.LEDWork);
}

TEST_F(Acquisition, ContinuousModeFiltersEveryCaptureBeforeItIsDrawnAndRestarts) {
  Bus::Instance().SetInstantCompletion(true);
  Select(f.TbCmbFre, "500ns");  // the 1 MHz SPI clock toggles at every sample: one-sample pulses
  Select(f.CmbFreqChn, "09.Channel");
  f.ChbContinue = true;
  f.ChbFilter = true;
  TbBtnStartClick(f);
  for (int capture = 1; capture <= 2; ++capture) {
    SCOPED_TRACE(capture);
    f.StbInf.Panel[4] = "old";
    TimerPaintTimer(f);
    std::vector<uint16_t> raw = DeviceMemory(1024);
    CaptureState copy;
    copy.AddrEnd = 1023;
    std::copy(raw.begin(), raw.end(), test::Samples(copy).begin());
    ASSERT_GT(CheckGlitches(copy, true), 0u) << "the scenario must show glitches at this period";
    EXPECT_EQ(Capture(1024), std::vector<uint16_t>(test::Samples(copy).begin(), test::Samples(copy).begin() + 1024));
    EXPECT_EQ(redraws, capture);
    EXPECT_EQ(f.StbInf.Panel[4], "09.Channel频率：100KHz");
    // Restarted: the start packet again, timer and LED on.
    EXPECT_EQ(LastCommand()[0], 0xC0);
    EXPECT_TRUE(f.TimerPaint.Enabled);
    EXPECT_TRUE(f.LEDWork);
  }
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(Acquisition, FailedRestartInContinuousModeLeavesTheTimerOnUntilThePollFails) {
  Bus::Instance().SetInstantCompletion(true);
  f.ChbContinue = true;
  TbBtnStartClick(f);
  // Transfers of the next tick: poll command 0, its reply 1, read-back command 2,
  // the samples 3, restart 4: the analyser is unplugged at the restart.
  Faults faults;
  faults.detachAtTransfer = 4;
  Bus::Instance().SetFaults(faults);
  TimerPaintTimer(f);
  EXPECT_EQ(redraws, 1);
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_EQ(prompter.Messages.back(), "传输错误，请检查设备是否连接！");
  EXPECT_TRUE(f.TimerPaint.Enabled) << "switched on whatever the restart's outcome";
  EXPECT_TRUE(f.LEDWork) << "errors leave the LED as it was";

  // Gone for good: the next tick's poll fails and stops the timer.
  Bus::Instance().SetAnalyserCount(0);
  prompter.Clear();
  TimerPaintTimer(f);
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_EQ(prompter.Messages.back(), "传输错误，请检查设备是否连接！");
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_TRUE(f.LEDWork);
  EXPECT_EQ(redraws, 1);
}

TEST_F(Acquisition, TransferErrorOnPollStopsTheTimerAndKeepsTheSamples) {
  TbBtnStartClick(f);
  std::fill(test::Samples(f.St).begin(), test::Samples(f.St).end(), uint16_t(0x4321));
  Faults faults;
  faults.failBulkRead = 0;  // the poll's reply
  Bus::Instance().SetFaults(faults);
  clock->Advance(1'000'000'000);
  TimerPaintTimer(f);
  EXPECT_EQ(prompter.Messages.back(), "传输错误，请检查设备是否连接！");
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_TRUE(f.LEDWork);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(test::Words(f.St)[0], 0x4321);
}

TEST_F(Acquisition, FailedReadBackStillPostProcessesThePreviousSamples) {
  Bus::Instance().SetInstantCompletion(true);
  TbBtnStartClick(f);
  // Channel 1 of the old contents: 10 MHz at 10 ns.
  Select(f.TbCmbFre, "10ns");
  for (uint32_t k = 0; k <= 1023; ++k) test::Samples(f.St)[k] = (k % 10) >= 5 ? 1 : 0;
  Faults faults;
  faults.failBulkRead = 1;  // the samples
  Bus::Instance().SetFaults(faults);
  TimerPaintTimer(f);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(f.StbInf.Panel[4], "01.Channel频率：10MHz");
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_FALSE(f.LEDWork) << "the cycle ends as after any completion";
}

TEST_F(Acquisition, StartWithABoxNotYetValidatedCarriesItsText) {
  Bus::Instance().SetInstantCompletion(true);
  f.St.AddrEnd = 524287;
  f.EdtAddrEnd.Text = "2";  // typed, never left
  f.EdtTrigPst.Text = "1";
  std::fill(test::Samples(f.St).begin(), test::Samples(f.St).end(), uint16_t(0xEEEE));
  TbBtnStartClick(f);
  auto start = LastCommand();
  ASSERT_EQ(start.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(start.begin() + 11, start.begin() + 15),
            (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x00}));
  TimerPaintTimer(f);
  EXPECT_EQ(LastCommand(), (std::vector<uint8_t>{0xC2, 0x00, 0x04, 0x00}));
  EXPECT_EQ(Capture(2048), DeviceMemory(2048));
  EXPECT_EQ(test::Words(f.St)[2048], 0xEEEE);
  EXPECT_EQ(f.St.AddrEnd, 524287u) << "only leaving the box sets the depth";

  // A text that is no whole number: the conversion error, nothing sent.
  Bus::Instance().At(0)->ClearLogs();
  f.EdtAddrEnd.Text = "1.";
  EXPECT_THROW(TbBtnStartClick(f), ConversionError);
  EXPECT_TRUE(Bus::Instance().At(0)->ControlLog().empty());
}

TEST_F(Acquisition, FrequencyChannelAndSamplePeriodBoxes) {
  Select(f.TbCmbFre, "10ns");
  for (uint32_t k = 0; k <= 1023; ++k) test::Samples(f.St)[k] = (k % 10) >= 5 ? 0x8000 : 0;
  Select(f.CmbFreqChn, "16.Channel");
  CmbFreqChnChange(f);
  EXPECT_EQ(f.StbInf.Panel[4], "16.Channel频率：10MHz");
  Select(f.CmbFreqChn, "<None>");
  CmbFreqChnChange(f);
  EXPECT_EQ(f.StbInf.Panel[4], "频率测量禁止");

  // An external clock switches the status bar to coordinates.
  f.MenuStaTime = true;
  f.MenuStaCoor = false;
  Select(f.TbCmbFre, "外部下降沿");
  TbCmbFreChange(f);
  EXPECT_TRUE(f.MenuStaCoor);
  EXPECT_FALSE(f.MenuStaTime);
  // Other periods leave the display mode as it is.
  f.MenuStaAll = true;
  f.MenuStaCoor = false;
  Select(f.TbCmbFre, "5us");
  TbCmbFreChange(f);
  EXPECT_TRUE(f.MenuStaAll);
  EXPECT_FALSE(f.MenuStaCoor);
}

}  // namespace
}  // namespace zv
