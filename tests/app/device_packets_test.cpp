// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Command packets and texts that need no analyser.
#include <gtest/gtest.h>

#include "app/about.h"
#include "app/device_commands.h"
#include "app/form_create.h"
#include "device/device_client.h"
#include "model/errors.h"

namespace zv {
namespace {

// Pins the bytes of the 16-byte start packet and the texts built from version bytes and the
// channel choice. PeriodDivider turns a period text into a count of 10 ns steps, and StartPacket
// stores that count in bytes 1 to 3, low byte first, ahead of the trigger words, the depth and the
// trigger position.
TEST(StartPacket, StartUpSettingsEncode20nsDepth512KTrigger8K) {
  const auto p = StartPacket(CaptureSettings{PeriodDivider("20ns"), {0, 0, 0}, 512, 8});
  // 20 ns / 10 ns gives the 2 in byte 1. Depth is sent less one: 512 − 1 = 511 = 0x01FF, so byte
  // 11 is 0xFF and byte 12 is 0x01.
  const std::array<uint8_t, 16> expected{0xC0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0xFF, 0x01, 0x08, 0x00, 0x54};
  EXPECT_EQ(p, expected);
}

TEST(StartPacket, CarriesTriggerWordsLittleEndian) {
  const auto p = StartPacket(CaptureSettings{1, {0x1234, 0xABCD, 0x8001}, 1, 0});
  EXPECT_EQ(p[4], 0x34);
  EXPECT_EQ(p[5], 0x12);
  EXPECT_EQ(p[6], 0xCD);
  EXPECT_EQ(p[7], 0xAB);
  EXPECT_EQ(p[8], 0x01);
  EXPECT_EQ(p[9], 0x80);
  EXPECT_EQ(p[11], 0x00);  // depth 1 → depth − 1 = 0
  EXPECT_EQ(p[12], 0x00);
}

TEST(PeriodDivider, EveryItemOfThePeriodBox) {
  const MainForm f;
  // Paired with the box by index, so a new item needs its value at the same place. The last two
  // entries are fixed codes, not multiples of 10 ns.
  const uint32_t expected[] = {1,    2,     5,     10,    20,     50,     100,    200,     500,      1000,    2000,
                               5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000, 0x000000, 0xFFFFFF};
  ASSERT_EQ(f.TbCmbFre.Items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(PeriodDivider(f.TbCmbFre.Items[i]), expected[i]) << f.TbCmbFre.Items[i];
  }
  // "10ms": bytes 1-3 of the packet read 40 42 0F.
  const auto p = StartPacket(CaptureSettings{PeriodDivider("10ms"), {0, 0, 0}, 512, 8});
  EXPECT_EQ(p[1], 0x40);
  EXPECT_EQ(p[2], 0x42);
  EXPECT_EQ(p[3], 0x0F);
  EXPECT_THROW(PeriodDivider("abc"), ConversionError);
}

TEST(VersionTexts, StatusPanelAndAboutBox) {
  // Each nibble prints in decimal: 0x1A is 1 and 10, hence 1.10.
  EXPECT_EQ(VersionText(0x12, 0x1A), "HW:1.2 FW:1.10");
  EXPECT_EQ(VersionText(0, 0), "HW:0.0 FW:0.0");
  EXPECT_EQ(AboutSoftwareText(), "软件版本：1.23");
  EXPECT_EQ(AboutHardwareText(0x21), "硬件版本：2.1");
  EXPECT_EQ(AboutFirmwareText(0xF0), "固件版本：15.0");
  // A zero byte reads as "none" here, while VersionText prints it as 0.0.
  EXPECT_EQ(AboutFirmwareText(0x00), "固件版本：无");
  EXPECT_EQ(AboutHardwareText(0x00), "硬件版本：无");
}

TEST(InitialFrequencyPanel, NoneOrTheChannelText) {
  MainForm f;
  EXPECT_EQ(InitialFrequencyPanel(f), "01.Channel频率: 0Hz");
  f.CmbFreqChn.ItemIndex = 3;
  EXPECT_EQ(InitialFrequencyPanel(f), "03.Channel频率: 0Hz");
  f.CmbFreqChn.ItemIndex = 0;
  EXPECT_EQ(InitialFrequencyPanel(f), "频率测量禁止");
}

}  // namespace
}  // namespace zv
