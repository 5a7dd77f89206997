// RS232 decoder: the listed lines, the start-bit and stop-bit rules, the
// mended bit timing (exact fractional bit positions) and the start inside
// traffic, checked against a sample-by-sample transcription of the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "decoders/uart.h"
#include "model/errors.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

using test::Wave;

std::vector<std::string> Texts(const UartResult& r) { return r.Lines.Lines(); }

// The decode rules one sample at a time, as the window's states read them.
std::vector<UartItem> Reference(const std::vector<uint16_t>& s, uint32_t begin, uint32_t end, const UartOptions& o,
                                uint32_t period) {
  const UartTiming t = UartTimingOf(o.Baud, period);
  const int D = o.DataBits;
  const bool par = o.Parity != UartParity::None;
  std::vector<uint32_t> len(D + 3), half(D + 3);
  for (int k = 1; k <= D + 1 + par; ++k) {
    len[k] = uint32_t(std::llround(k * t.Nominal) - std::llround((k - 1) * t.Nominal));
    half[k] = len[k] / 2;
  }
  std::vector<UartItem> out;
  int state = 0;
  uint32_t phase = 0, lowBits = 0, cs = 0;
  uint64_t low = 0;
  uint16_t value = 0;
  bool stopSeen = false, endWasLow = false, beenHigh = false;
  for (uint32_t j = begin; j <= end; ++j) {
    const bool hi = (s[j] >> o.Channel) & 1;
    if (state == 0) {
      if (hi) {
        phase = 0;
        beenHigh = true;
      } else if (beenHigh) {
        if (phase == 0) {
          cs = endWasLow ? j - 1 : j;
          low = endWasLow ? 1 : 0;
          lowBits = 1;
          endWasLow = false;
        } else {
          ++low;
        }
        if (++phase == t.BitLen) { phase = 0; state = 1; value = 0; stopSeen = false; }
      }
    } else if (state <= D) {
      if (!hi) ++low;
      if (phase == half[state]) { if (hi) value |= uint16_t(1u << (state - 1)); else ++lowBits; }
      if (++phase == len[state]) { phase = 0; ++state; }
    } else if (par && state == D + 1) {
      if (!hi) ++low;
      ++phase;
      if (!hi && phase == half[state]) ++lowBits;
      if (phase == len[state]) { phase = 0; ++state; }
    } else {
      const int k = D + 1 + par;
      if (!hi) ++low;
      ++phase;
      if (phase == len[k] || (stopSeen && (!hi || j == end))) {
        phase = 0;
        uint32_t ce = j;
        if (!hi) { ce = j - 1; endWasLow = true; }
        state = 0;
        const uint64_t lt = uint64_t(period) * low / lowBits;
        out.push_back({cs, ce, value, true, lt ? uint32_t(1000000000 / lt) : 0});
      } else if (!stopSeen) {
        if (hi) { stopSeen = true; phase = 0; }
        else if (phase == half[k]) { out.push_back({cs, j, 0, false, 0}); phase = 0; state = 0; }
      }
    }
  }
  return out;
}

void ExpectSameItems(const std::vector<UartItem>& a, const std::vector<UartItem>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Start, b[i].Start) << i;
    EXPECT_EQ(a[i].End, b[i].End) << i;
    EXPECT_EQ(a[i].Value, b[i].Value) << i;
    EXPECT_EQ(a[i].StopBit, b[i].StopBit) << i;
    EXPECT_EQ(a[i].MeasuredBaud, b[i].MeasuredBaud) << i;
  }
}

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

TEST(Uart, BreakGivesItemsWithoutStopBitAboutEveryNineAndAHalfBits) {
  Wave w(2000);
  w.Set(0, 100, 2000, false);
  const UartResult r = DecodeUart(w.Input(1000), {0, 100000});  // 10 samples per bit
  ASSERT_GE(r.Items.size(), 15u);
  for (size_t i = 0; i < r.Items.size(); ++i) {
    EXPECT_FALSE(r.Items[i].StopBit);
    if (i > 0) {
      EXPECT_NEAR(double(r.Items[i].Start - r.Items[i - 1].Start), 9.5 * 10 + 1, 2);
    }
  }
  EXPECT_EQ(r.Lines.Size(), 2 + 3 * r.Items.size());
  EXPECT_EQ(r.Lines.Line(3), kTextUartNoStop);
  // A line of the item after an item without stop bit selects its own item.
  EXPECT_EQ(JumpToSpan(r, 4), r.Spans[1]);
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

TEST(Uart, NoLowSampleCountedGivesARateOfZeroRatherThanADivisionByZero) {
  Wave w(100);
  w.Set(0, 10, 11, false);  // 2 samples per bit: BitLen 1, a start bit of one sample
  const UartResult r = DecodeUart(w.Input(1000), {0, 500000});
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_EQ(r.Items[0].Value, 0xFF);
  EXPECT_EQ(r.Lines.Line(4), "实际波特率：0");
}

TEST(Uart, MatchesTheSampleBySampleRulesOnRandomTraffic) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const double bit = 3 + (rng() % 400) / 10.0;
    const int dataBits = 6 + int(rng() % 4);
    const int parity = int(rng() % 3);
    Wave w(20000);
    size_t at = rng() % 50;
    while (at + 14 * bit < w.s.size()) {
      const double drift = 1.0 + (int(rng() % 9) - 4) / 100.0;  // +-4 % rate error
      at = w.Uart(0, at, bit * drift, rng() & 0x1FF, dataBits, parity ? int(rng() % 2) : -1,
                  rng() % 8 != 0, 1) + (rng() % 3 == 0 ? rng() % 30 : 0);
      if (rng() % 6 == 0) w.Set(0, at, at + rng() % 5, false);  // glitches
      if (rng() % 6 == 0) at -= std::min<size_t>(at, size_t(bit / 2));  // early start bit
    }
    const UartOptions o{0, int32_t(std::lround(1e9 / bit / 50)), UartParity(parity), dataBits};
    DecodeInput in = w.Input(50);
    in.Range = RangeChoice::Cursors;
    in.Cursor1Pos = uint32_t(rng() % 500);
    in.Cursor2Pos = uint32_t(19999 - rng() % 500);
    const UartResult r = DecodeUart(in, o);
    ExpectSameItems(r.Items, Reference(w.s, r.Range.Start, r.Range.End, o, 50));
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round << " bit " << bit;
      return;
    }
  }
}

}  // namespace
}  // namespace zv
