/*
 * Checks the steps from captured samples to a frequency text. RisingEdges scans one masked channel
 * up to and including a last index and returns the edge positions and whole periods;
 * FrequencyPanelText combines these with the sample period in ns. The two number formatters are
 * tested on their own with literal values.
 */
#include "app/frequency.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// Digits are cut, not rounded: 999.9999 stays 999.999Hz. A unit starts just above its limit, so
// exactly 1000 is still 1000Hz while 1000.9 is already 1KHz.
TEST(FormatFrequency, CutsToThreeDecimalsInTheUnitOfItsRange) {
  const std::pair<double, const char*> cases[] = {
      {12345678.9, "12.345MHz"}, {1000000, "1000KHz"},   {1000000.5, "1MHz"},   {1000.9, "1KHz"},
      {1000, "1000Hz"},          {999.9999, "999.999Hz"}, {50, "50Hz"},          {0, "0Hz"},
      {10000000, "10MHz"},       {33333333.3, "33.333MHz"}, {1234.5, "1.234KHz"}, {0.0019, "0.001Hz"},
      {100000000, "100MHz"},     {2999.9999, "2.999KHz"},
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

// A low sample keeps the other bits of 0x1234 and a high one drops them, so a scan that forgot the
// mask would see false edges.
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
  // Edges at 1, 4 and 7 enclose two periods, one fewer than the edges.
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
  // Three edges span 20 samples over 2 periods: 10 samples of 10 ns are 100 ns, or 10 MHz. Ending
  // at 24 loses the edge at 25, and a single period reads 0Hz.
  EdgeStats three = RisingEdges(s.data(), 25, 1);  // edges at 5, 15, 25
  EXPECT_EQ(FrequencyPanelText("01.Channel", three, 10), "01.Channel频率：10MHz");
  EdgeStats two = RisingEdges(s.data(), 24, 1);
  EXPECT_EQ(FrequencyPanelText("01.Channel", two, 10), "01.Channel频率：0Hz");
  EdgeStats all = RisingEdges(s.data(), 99, 1);
  EXPECT_EQ(FrequencyPanelText("16.Channel", all, 1000000), "16.Channel频率：100Hz");
}

}  // namespace
}  // namespace zv
