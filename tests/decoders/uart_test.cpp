// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RS232 decoder: the listed lines and positions, the measured rate, parity
// and data-bit counts, exact fractional bit positions, and the framing of
// messy lines (uart_lines_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "decoders/uart.h"
#include "model/errors.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

using test::Wave;

std::vector<std::string> Texts(const UartResult& r) { return r.Lines.Lines(); }

TEST(Uart, TimingOf9600BaudAt20nsAndRefusedRates) {
  const UartTiming t = UartTimingOf(9600, 20);
  EXPECT_EQ(t.BitLen, 5103u);
  EXPECT_EQ(t.HalfBit, 2551u);
  EXPECT_NEAR(t.Nominal, 5208.333, 0.001);
  EXPECT_THROW(UartTimingOf(0, 20), ConversionError);
  std::vector<uint16_t> s(1024, 0xFFFF);
  EXPECT_THROW(DecodeUart({s, 20}, {0, 0}), ConversionError);
}

TEST(Uart, OneCharacterAt9600BaudGivesFourLinesAndItsRate) {
  Wave w(60000);
  const double bit = 1e9 / 9600 / 20;
  w.Uart(0, 1000, bit, 0x55);
  const UartResult r = DecodeUart(w.Input(20), {});
  ASSERT_EQ(r.Lines.Size(), 6u);
  const auto t = Texts(r);
  EXPECT_EQ(t[0], "0 / 0ns：解码开始");
  EXPECT_EQ(t[1], "1000 / 20us：开始");
  EXPECT_EQ(t[2], FormatPosition(r.Items[0].End, 20) + "：结束");
  EXPECT_EQ(t[3], "数据：0x55");
  EXPECT_EQ(t[5], "59999 / 1199980ns：解码结束");
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_NEAR(r.Items[0].MeasuredBaud, 9600, 30);
  EXPECT_EQ(t[4], "实际波特率：" + std::to_string(r.Items[0].MeasuredBaud));
  // The stop bit is timed from its first high sample: one bit after it.
  EXPECT_EQ(r.Items[0].End, 1000 + uint32_t(std::llround(9 * bit)) + uint32_t(std::llround(10 * bit)) -
                                uint32_t(std::llround(9 * bit)));
  EXPECT_EQ(r.Spans, (std::vector<DecodeSpan>{{1000, r.Items[0].End}}));
  // Header and footer select nothing; every line of the character selects it.
  EXPECT_EQ(JumpToSpan(r, 0), std::nullopt);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(JumpToSpan(r, k), r.Spans[0]);
  EXPECT_EQ(JumpToSpan(r, 5), std::nullopt);
}

TEST(Uart, ParityIgnoredNineBitsAndShortGlitchesDropped) {
  const double bit = 10;
  for (int parity : {0, 1}) {
    Wave w(400);
    w.Uart(0, 20, bit, 0x3A, 8, parity);
    w.Set(0, 200, 205, false);  // shorter than BitLen: nothing
    for (UartParity p : {UartParity::Odd, UartParity::Even}) {
      const UartResult r = DecodeUart(w.Input(1000), {0, 100000, p, 8});
      ASSERT_EQ(r.Items.size(), 1u) << parity;
      EXPECT_EQ(r.Items[0].Value, 0x3A);
      EXPECT_TRUE(r.Items[0].StopBit);
    }
  }
  Wave w(400);
  w.Uart(0, 20, bit, 0x1FF, 9);
  const UartResult r = DecodeUart(w.Input(1000), {0, 100000, UartParity::None, 9});
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_EQ(r.Lines.Line(3), "数据：0x1FF");
}

TEST(Uart, NextStartBitBeforeTheStopBitsEndHandsItsFirstLowSampleOver) {
  Wave w(600);
  const size_t second = w.Uart(0, 50, 10, 0xA5) - 4;  // stop bit cut to 6 samples
  w.Uart(0, second, 10, 0x3C);
  const UartResult r = DecodeUart(w.Input(1000), {0, 100000});
  ASSERT_EQ(r.Items.size(), 2u);
  EXPECT_EQ(r.Items[0].Value, 0xA5);
  EXPECT_EQ(r.Items[0].End, second - 1);
  EXPECT_EQ(r.Items[1].Start, second);
  EXPECT_EQ(r.Items[1].Value, 0x3C);
}

// 115200 baud at 1 us is 8.68 samples per bit: truncated, shortened bits
// walk out of the character; exact fractional positions do not.
TEST(Uart, BackToBackTrafficAtFewSamplesPerBitDecodesExactly) {
  const std::string text = "Hello World!\r\n Hello World!\r\n";
  for (double bit : {8.0, 8.68, 10.0, 20.0, 100.0}) {
    Wave w(size_t(bit * 10 * (text.size() + 4)));
    size_t at = size_t(3 * bit);
    for (char c : text) at = w.Uart(0, at, bit, uint8_t(c));
    const int32_t baud = int32_t(std::lround(1e9 / bit / 1000));
    const UartResult r = DecodeUart(w.Input(1000), {0, baud});
    std::string got;
    for (const UartItem& i : r.Items) {
      EXPECT_TRUE(i.StopBit) << bit;
      got.push_back(char(i.Value));
    }
    EXPECT_EQ(got, text) << bit << " samples per bit";
  }
}

TEST(Uart, RangeStartingLowInsideACharacterWaitsForTheLineToBeHigh) {
  Wave w(2000);
  size_t at = 100;
  std::vector<size_t> starts;
  for (uint8_t c : {0x00, 0x41, 0x42}) {  // 0x00: the first nine bits low
    starts.push_back(at);
    at = w.Uart(0, at, 10, c);
  }
  DecodeInput in = w.Input(1000);
  in.Range = RangeChoice::Cursors;
  in.Cursor1Pos = uint32_t(starts[0] + 25);  // inside the low run of 0x00
  in.Cursor2Pos = 1999;
  const UartResult r = DecodeUart(in, {0, 100000});
  ASSERT_EQ(r.Items.size(), 2u);
  EXPECT_EQ(r.Items[0].Value, 0x41);
  EXPECT_EQ(r.Items[1].Value, 0x42);
  EXPECT_EQ(r.Lines.Line(0), "125 / 125us：解码开始");
}

TEST(Uart, CutOffCharacterAndTooFastRateListNothing) {
  Wave w(300);
  w.Uart(0, 100, 10, 0x55);
  DecodeInput in = w.Input(1000);
  in.Range = RangeChoice::Cursors;
  in.Cursor1Pos = 0;
  in.Cursor2Pos = 180;
  EXPECT_EQ(DecodeUart(in, {0, 100000}).Lines.Size(), 2u);
  EXPECT_EQ(DecodeUart(w.Input(1000), {0, 600000}).Lines.Size(), 2u);  // BitLen 0
  EXPECT_EQ(DecodeUart(w.Input(1), {0, 1}).Lines.Size(), 2u);          // 10^9 samples a bit: the frame passes 2^32
}

// 1 baud at 10 ms: nine low bits of 100 samples, 9e9 ns of low time, more
// than 32 bits hold.
TEST(Uart, MeasuredRateOfASlowCharacterDoesNotOverflow) {
  Wave w(1500);
  w.Uart(0, 50, 100, 0x00);
  const UartResult r = DecodeUart(w.Input(10000000), {0, 1});
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_EQ(r.Items[0].MeasuredBaud, 1u);
}

}  // namespace
}  // namespace zv
