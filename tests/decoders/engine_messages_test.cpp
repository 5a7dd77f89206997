// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine's refusals in the window's Chinese; the decoder's own words
// and messages of other forms unchanged.
#include <gtest/gtest.h>

#include "decoders/engine_messages.h"

namespace zv {
namespace {

TEST(EngineMessages, CommonRefusalsInChineseTheRestAsTheyAre) {
  const std::pair<const char*, const char*> cases[] = {
      {"uart: channel 1 is given to both 'rx' and 'tx'", "uart：通道1同时分配给了“rx”和“tx”"},
      {"spi: required channel 'clk' (CLK) is not assigned", "spi：必需的通道“clk”（CLK）未分配"},
      {"uart: option 'baudrate': 'fast' is not a whole number", "uart：选项“baudrate”的值“fast”不是整数"},
      {"uart: option 'parity': 'x' is not one of none, odd, even",
       "uart：选项“parity”的值“x”不在可选值（none, odd, even）之中"},
      {"uart: needs the sample rate, and this capture was sampled on an external clock (no known rate)",
       "uart：需要采样率，而此数据以外部时钟采集（采样率未知）"},
      {"uart: decoding failed: ZeroDivisionError: float division by zero",
       "uart：解码失败：ZeroDivisionError: float division by zero"},
      {"spi: decoding failed (generic error)", "spi：解码失败（generic error）"},
      {"spi: the decoder did not start", "spi: the decoder did not start"},
      {"", ""},
  };
  for (auto [en, zh] : cases) EXPECT_EQ(EngineMessageZh(en), zh) << en;
}

}  // namespace
}  // namespace zv
