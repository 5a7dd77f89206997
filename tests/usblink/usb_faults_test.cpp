// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults only real USB has, on the libusb backend against emulated
// analysers: an analyser plugged in during the attach wait (a udev add
// event) and an interface that another program holds.
#include "usblink/link_fixture.h"

namespace zorvane::linktest {
namespace {

using ::testing::IsEmpty;

const uint8_t kQuerySetup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
const uint8_t kVersionQuery[2] = {0xC1, 0x00};

class UsbFaults : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    emu = std::make_unique<emulated::EmulatedBus>();  // nothing plugged in yet
  }
  void TearDown() override {
    SetKitOpenedHook(nullptr, nullptr);
    emu.reset();
    LinkTest::TearDown();
  }
  // Plugs the analyser in the first time the kit opens.
  static void PlugInOnce(void* self) {
    auto* t = static_cast<UsbFaults*>(self);
    if (t->emu->Count() == 0) t->emu->Plug(analyser());
  }
  ScopedEnv usb_{"ZORVANE_KIT", "usb"};
  std::unique_ptr<emulated::EmulatedBus> emu;
};

TEST_F(UsbFaults, AnalyserPluggedInDuringTheAttachWaitIsUsed) {
  SetKitOpenedHook(&UsbFaults::PlugInOnce, this);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 1);
  ASSERT_EQ(analyser()->ControlLog().size(), 1u);
  std::vector<uint8_t> reply;
  EXPECT_TRUE(Read(reply, 512));
  EXPECT_EQ(reply[0], 0x12);
  EXPECT_THAT(messages, IsEmpty());
}

// These wait for the one-second attach time-out.
TEST_F(UsbFaults, NoAnalyserOrOneHeldByAnotherProgramFailsWithoutMessage) {
  uint8_t buf[512];
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  emu->Plug(analyser());
  emu->SetClaimedElsewhere(0, true);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 0);
  EXPECT_THAT(messages, IsEmpty());
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
  // The other program lets go.
  emu->SetClaimedElsewhere(0, false);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 1);
}

}  // namespace
}  // namespace zorvane::linktest
