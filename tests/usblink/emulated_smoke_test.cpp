/*
 * Sends the C1 00 query through the library's "usb" kit to the emulated analysers and expects the
 * reply's first byte to be 0x12.
 */
#include "tests/emulated/emulated_analyser.h"
#include "usblink/link_fixture.h"

namespace zorvane::linktest {
namespace {
TEST(Emu, Smoke) {

  sim::Bus::Instance().Reset();
  ScopedEnv kit("ZORVANE_KIT", "usb");
  emulated::EmulatedBus emu;
  emu.PlugBusAnalysers();
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  const uint8_t query[2] = {0xC1, 0x00};
  uint8_t buf[512] = {};
  EXPECT_EQ(USBSetupWrite(setup, 2, query), 1);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 1);
  EXPECT_EQ(buf[0], 0x12);
}
}
}
