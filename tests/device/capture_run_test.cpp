// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture run over the real library on the simulated analyser: the
// hooks decide when the polls happen, a cancel stops the analyser, every
// failed transfer ends the run with its step named.
#include "device/capture_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "simulator/clock.h"
#include "simulator/sim_bus.h"
#include "tests/emulated/kit_under_test.h"
#include "zorvane.h"

namespace zv {
namespace {

using zorvane::sim::Bus;
namespace proto = zorvane::protocol;

class CaptureRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bus::Instance().Reset();
    Bus::Instance().SetClock(clock_);
    kit_ = std::make_unique<zorvane::emulated::KitUnderTest>("sim");
    USBSetMessageHandler([](const char*, void*) {}, nullptr);
    settings_.Divider = 100;  // 1 us: 2K samples take 2 ms
    settings_.DepthK = 2;
    settings_.TrigK = 0;
  }
  void TearDown() override {
    kit_.reset();
    USBSetMessageHandler(nullptr, nullptr);
    Bus::Instance().Reset();
  }
  // The data stages the analyser received, first byte each.
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> v;
    for (const auto& c : Bus::Instance().At(0)->ControlLog()) v.push_back(c.data.at(0));
    return v;
  }

  std::shared_ptr<zorvane::sim::ManualClock> clock_ = std::make_shared<zorvane::sim::ManualClock>();
  std::unique_ptr<zorvane::emulated::KitUnderTest> kit_;
  DeviceClient dev_;
  CaptureSettings settings_;
  std::vector<uint16_t> samples_ = std::vector<uint16_t>(4096, 0xEEEE);
};

TEST_F(CaptureRunTest, SuspendedRunsResumeUntilCompleteAndReadTheDepthTheHookGives) {
  int polls = 0;
  CaptureHooks hooks;
  hooks.BeforePoll = [&] { return polls++ % 2 == 0 ? PollChoice::Poll : PollChoice::Suspend; };
  CaptureRun run(dev_, hooks);
  EXPECT_EQ(run.Start(settings_, samples_), CaptureResult::Pending);  // one poll: still running
  EXPECT_EQ(run.Resume(samples_), CaptureResult::Pending);
  clock_->Advance(1'000'000'000);
  EXPECT_EQ(run.Resume(samples_), CaptureResult::Complete);  // the start command's 2K
  EXPECT_EQ(std::vector<uint16_t>(samples_.begin(), samples_.begin() + 2048), Bus::Instance().At(0)->Memory(2048));
  EXPECT_EQ(samples_[2048], 0xEEEE);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{proto::kCmdStart, proto::kCmdQuery, proto::kCmdQuery, proto::kCmdQuery,
                                              proto::kCmdReadBack}));

  // A later run resumes a capture it did not start: the hook names the depth.
  Bus::Instance().At(0)->ClearLogs();
  ASSERT_TRUE(dev_.Start(settings_));
  clock_->Advance(1'000'000'000);
  hooks.BeforePoll = nullptr;
  hooks.Complete = [] { return uint32_t(1); };
  std::fill(samples_.begin(), samples_.end(), uint16_t(0xEEEE));
  EXPECT_EQ(CaptureRun(dev_, hooks).Resume(samples_), CaptureResult::Complete);
  EXPECT_EQ(samples_[1023], Bus::Instance().At(0)->Memory(1024)[1023]);
  EXPECT_EQ(samples_[1024], 0xEEEE);
}

TEST_F(CaptureRunTest, ACancelStopsTheAnalyserAndFailuresNameTheirStep) {
  int polls = 0;
  CaptureHooks cancelSecond;
  cancelSecond.BeforePoll = [&] { return polls++ == 0 ? PollChoice::Poll : PollChoice::Cancel; };
  EXPECT_EQ(CaptureRun(dev_, cancelSecond).Start(settings_, samples_), CaptureResult::Cancelled);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{proto::kCmdStart, proto::kCmdQuery, proto::kCmdStop}));

  Bus::Instance().SetInstantCompletion(true);  // polled without a pause, each run completes at once
  zorvane::sim::Faults faults;
  faults.failBulkRead = 0;  // the status reply
  Bus::Instance().SetFaults(faults);
  EXPECT_EQ(CaptureRun(dev_, {}).Start(settings_, samples_), CaptureResult::PollFailed);
  faults.failBulkRead = 1;  // the read-back after one status reply
  Bus::Instance().SetFaults(faults);
  EXPECT_EQ(CaptureRun(dev_, {}).Start(settings_, samples_), CaptureResult::ReadFailed);
  EXPECT_EQ(samples_[0], 0xEEEE);
  faults = {};
  faults.stallNextControl = true;
  Bus::Instance().SetFaults(faults);
  EXPECT_EQ(CaptureRun(dev_, {}).Start(settings_, samples_), CaptureResult::StartFailed);
}

}  // namespace
}  // namespace zv
