// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace zv {
namespace {

TEST(FormatFrequency, CutsToThreeDecimalsInTheUnitOfItsRange) {
  const std::pair<double, const char*> cases[] = {
      {12345678.9, "12.345MHz"},
      {1000000, "1000KHz"},
      {1000000.5, "1MHz"},
      {1000.9, "1KHz"},
      {1000, "1000Hz"},
      {999.9999, "999.999Hz"},
      {50, "50Hz"},
      {0, "0Hz"},
      {10000000, "10MHz"},
      {33333333.3, "33.333MHz"},
      {1234.5, "1.234KHz"},
      {0.0019, "0.001Hz"},
      {100000000, "100MHz"},
      {2999.9999, "2.999KHz"},
      // Just below and above the unit limits.
      {999999.999, "999.999KHz"},
      {1000000.001, "1MHz"},
      {999.999999, "999.999Hz"},
      {1000.000001, "1KHz"},
      // A rounding hair below or above an exact value is that value.
      {29999999.999999996, "30MHz"},
      {999999.9999999999, "1000KHz"},
      {std::nextafter(1000000.0, 2e6), "1000KHz"},
      {479.99999999999994, "480Hz"},
      // Huge and tiny.
      {1e20, "100000000000000MHz"},
      {0.0009999, "0Hz"},
  };
  for (const auto& [hz, text] : cases) EXPECT_EQ(FormatFrequency(hz), text) << hz;
}

TEST(ShortestDecimal, FifteenDigitsNoExponentNoTrailingZeros) {
  EXPECT_EQ(ShortestDecimal(12345.0 / 1000), "12.345");
  EXPECT_EQ(ShortestDecimal(1e20), "100000000000000000000");
  EXPECT_EQ(ShortestDecimal(0.000125), "0.000125");
  EXPECT_EQ(ShortestDecimal(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(ShortestDecimal(-2.5), "-2.5");
}

std::vector<uint16_t> Wave(std::initializer_list<int> levels, uint16_t bit) {
  std::vector<uint16_t> s;
  for (int l : levels) s.push_back(l ? bit : uint16_t(0x1234 & ~bit));  // other channels busy
  return s;
}

TEST(RisingEdges, FirstLastAndPeriodsOfTheMaskedChannel) {
  auto s = Wave({0, 1, 1, 0, 1, 0, 0, 1, 1}, 0x0004);
  EdgeStats e = RisingEdges(s.data(), uint32_t(s.size() - 1), 0x0004);
  EXPECT_EQ(e.first, 1u);  // an edge between samples 0 and 1 counts
  EXPECT_EQ(e.last, 7u);
  EXPECT_EQ(e.periods, 2u);
  // addrEnd bounds the scan.
  e = RisingEdges(s.data(), 5, 0x0004);
  EXPECT_EQ(e.last, 4u);
  EXPECT_EQ(e.periods, 1u);
  // High from sample 0 and never falling: no edge.
  auto high = Wave({1, 1, 1, 1}, 0x0001);
  e = RisingEdges(high.data(), 3, 0x0001);
  EXPECT_EQ(e.first, 0u);
  EXPECT_EQ(e.periods, 0u);
}

TEST(FrequencyPanelText, TwoEdgesReadZeroThreeGiveTheFrequency) {
  // 10 MHz square wave at 10 ns: a rising edge every 10 samples.
  std::vector<uint16_t> s(100);
  for (size_t k = 0; k < s.size(); ++k) s[k] = (k % 10) >= 5 ? 1 : 0;
  EdgeStats three = RisingEdges(s.data(), 25, 1);  // edges at 5, 15, 25
  EXPECT_EQ(FrequencyPanelText("01.Channel", three, 10), "01.Channel频率：10MHz");
  EdgeStats two = RisingEdges(s.data(), 24, 1);
  EXPECT_EQ(FrequencyPanelText("01.Channel", two, 10), "01.Channel频率：0Hz");
  EdgeStats all = RisingEdges(s.data(), 99, 1);
  EXPECT_EQ(FrequencyPanelText("16.Channel", all, 1000000), "16.Channel频率：100Hz");
}

// The frequency rule worked in whole numbers: f = 1e9 * periods / (span * ns),
// cut to three decimals of its unit.
std::string ExactFrequencyText(uint64_t span, uint64_t periods, uint64_t ns) {
  const uint64_t den = span * ns;
  uint64_t milli;  // value * 1000
  const char* unit;
  if (1000000000 * periods > 1000000 * den) {
    milli = 1000000 * periods / den, unit = "MHz";
  } else if (1000000000 * periods > 1000 * den) {
    milli = 1000000000 * periods / den, unit = "KHz";
  } else {
    milli = 1000000000000 * periods / den, unit = "Hz";
  }
  std::string text = std::to_string(milli / 1000);
  if (uint64_t frac = milli % 1000) {
    std::string d = std::to_string(1000 + frac).substr(1);
    while (d.back() == '0') d.pop_back();
    text += "." + d;
  }
  return text + unit;
}

// An average period that is no whole number of samples must not cost the
// last digit of an exact result: three periods over 10 samples at 10 ns are
// 30 MHz, not 29.999 MHz (the division lands a hair below 30000000).
TEST(FrequencyPanelText, ExactFrequenciesAreNotCutBelowByRoundingErrors) {
  const std::tuple<uint32_t, uint32_t, uint32_t, const char*> named[] = {
      {10, 3, 10, "30MHz"},   {100, 3, 10, "3MHz"},   {25, 3, 10, "12MHz"},
      {625, 3, 10, "480KHz"}, {3125, 3, 20, "48KHz"}, {1020, 306, 10, "30MHz"},
  };
  for (const auto& [span, periods, ns, text] : named) {
    EXPECT_EQ(FrequencyPanelText("01.Channel", EdgeStats{7, 7 + span, periods}, ns),
              std::string("01.Channel频率：") + text)
        << span << " samples, " << periods << " periods, " << ns << " ns";
  }
  // Every sample period of the box over a grid of edge spans and counts
  // (at least two samples per period), against the whole-number rule.
  const uint32_t periodsNs[] = {10,    20,    50,     100,    200,    500,     1000,    2000,    5000,    10000,
                                20000, 50000, 100000, 200000, 500000, 1000000, 2000000, 5000000, 10000000};
  int wrong = 0;
  for (uint32_t ns : periodsNs) {
    for (uint32_t periods = 2; periods <= 40; ++periods) {
      for (uint32_t span = 2 * periods; span <= 1500; ++span) {
        const std::string got = FrequencyPanelText("", EdgeStats{1, 1 + span, periods}, ns);
        const std::string want = "频率：" + ExactFrequencyText(span, periods, ns);
        if (got != want && ++wrong <= 5) ADD_FAILURE() << span << "/" << periods << " at " << ns << " ns: " << got;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zv
