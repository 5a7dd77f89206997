// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device client over the real library on the simulated kit: no window,
// no form model.
#include "device/device_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "simulator/sim_bus.h"
#include "tests/emulated/kit_under_test.h"
#include "zorvane.h"

namespace zv {
namespace {

using zorvane::sim::Bus;
namespace proto = zorvane::protocol;

// On the simulated kit and on the libusb backend against an emulated analyser.
class DeviceClientTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Reset comes first, so versions, faults and logs set by an earlier test are gone before the kit
  // named by the parameter is built.
  void SetUp() override {
    Bus::Instance().Reset();
    // No test here advances a clock, so a capture has to be complete at the first poll.
    Bus::Instance().SetInstantCompletion(true);
    kit = std::make_unique<zorvane::emulated::KitUnderTest>(GetParam());
    // The lambda captures nothing and so converts to a plain function pointer; the vector reaches
    // it through ctx.
    USBSetMessageHandler(
        [](const char* text, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(text); }, &messages);
  }
  void TearDown() override {
    kit.reset();
    // The handler holds a pointer to messages, so it is detached before the fixture and its vector
    // are destroyed.
    USBSetMessageHandler(nullptr, nullptr);
    Bus::Instance().Reset();
  }
  std::unique_ptr<zorvane::emulated::KitUnderTest> kit;
  std::vector<std::string> messages;
};

TEST_P(DeviceClientTest, CapturesAndReadsBackWithoutAWindow) {
  Bus::Instance().At(0)->SetVersions(0x12, 0x1A);
  DeviceClient client;
  const auto v = client.Versions();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Hw, 0x12);
  EXPECT_EQ(v->Fw, 0x1A);

  CaptureSettings s;
  s.Divider = 100;  // 1 us
  s.DepthK = 4;
  s.TrigK = 1;
  ASSERT_TRUE(client.Start(s));
  const auto log = Bus::Instance().At(0)->ControlLog();
  ASSERT_FALSE(log.empty());
  // In USB setup order: request type 0x40 (vendor, host to device), request 0xB3, value 0x00BA,
  // index 0, length 16, the 16-bit fields low byte first.
  EXPECT_EQ(log.back().setup, (std::array<uint8_t, 8>{0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 16, 0x00}));
  const auto cmd = proto::ParseStart(log.back().data.data(), log.back().data.size());
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->divider, 100u);
  EXPECT_EQ(cmd->DepthK(), 4u);
  EXPECT_EQ(cmd->trigPos, 1);

  EXPECT_EQ(client.CaptureComplete(), std::optional<bool>(true));
  // DepthK 4 means 4 * 1024 = 4096 samples, so the comparison below covers the whole buffer.
  std::vector<uint16_t> samples(4096, 0xEEEE);
  ASSERT_TRUE(client.ReadBack(proto::kReadCapture, 4, samples));
  EXPECT_EQ(samples, Bus::Instance().At(0)->Memory(4096));
  EXPECT_TRUE(client.Stop());
  EXPECT_TRUE(messages.empty());
}

TEST_P(DeviceClientTest, FailuresGiveNothingAndLeaveTheBufferAlone) {
  DeviceClient client;
  std::vector<uint16_t> samples(1024, 0x1234);
  zorvane::sim::Faults faults;
  faults.failBulkRead = 0;
  Bus::Instance().SetFaults(faults);
  EXPECT_FALSE(client.ReadBack(proto::kPatternCounter, 1, samples));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](uint16_t w) { return w == 0x1234; }));
  EXPECT_EQ(messages.size(), 1u);

  // Set again so that the next bulk read, the status reply, fails too.
  Bus::Instance().SetFaults(faults);
  // A failed poll gives nullopt, which a caller can tell from false, a capture still running.
  EXPECT_EQ(client.CaptureComplete(), std::nullopt);

  Bus::Instance().SetAnalyserCount(0);
  kit->Replug();
  EXPECT_EQ(client.Versions(), std::nullopt);
  EXPECT_FALSE(client.Stop());
}

INSTANTIATE_TEST_SUITE_P(Kits, DeviceClientTest, ::testing::Values("sim", "usb"), zorvane::emulated::KitName);

}  // namespace
}  // namespace zv
