// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The libusb backend on a machine without an analyser.
#include "usblink/kit/kit.h"
#include "usblink/link_fixture.h"

namespace zorvane::linktest {
namespace {

class UsbBackend : public LinkTest {};

TEST_F(UsbBackend, NoAnalyserMeansFalseWithoutMessage) {
  ScopedEnv kit("ZORVANE_KIT", "usb");
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  const uint8_t query[2] = {0xC1, 0x00};
  uint8_t buf[512];
  EXPECT_EQ(USBSetupWrite(setup, 2, query), 0);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 0);
  EXPECT_TRUE(messages.empty());
  // The simulated analyser is not reachable through the real kit.
  EXPECT_TRUE(analyser()->ControlLog().empty());
}

TEST_F(UsbBackend, IsTheDefault) {
  ScopedEnv kit("ZORVANE_KIT", nullptr);
  EXPECT_STREQ(kit::DriverName("windrvr6"), "usb");
  {
    ScopedEnv empty("ZORVANE_KIT", "");
    EXPECT_STREQ(kit::DriverName("windrvr6"), "usb");
  }
  // Through the exports: the real kit, not the simulated analyser.
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  const uint8_t query[2] = {0xC1, 0x00};
  EXPECT_EQ(USBSetupWrite(setup, 2, query), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(analyser()->ControlLog().empty());
}

}  // namespace
}  // namespace zorvane::linktest
