// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exact sample period: how rates become periods, and the texts and
// figures of a capture at any rate.
#include "model/sample_rate.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SampleRate, RatesAndPeriodsAreHeldExactly) {
  EXPECT_EQ(SampleRate::OfHz(16000000), SampleRate::OfPs(62500));
  EXPECT_EQ(SampleRate::OfHz(12000000), SampleRate::OfPs(250000, 3));
  EXPECT_EQ(SampleRate::OfHz(25, 2), SampleRate::OfNs(80000000));  // 12.5 Hz
  EXPECT_EQ(SampleRate::OfPs(500000, 6), SampleRate::OfPs(250000, 3));
  EXPECT_EQ(SampleRate(20), SampleRate::OfEntry(kSamplePeriods[1]));
  EXPECT_FALSE(SampleRate::OfEntry(kSamplePeriods[19]).HasTimeBase());  // the external clock
  EXPECT_FALSE(SampleRate(0).HasTimeBase());

  const SampleRate r12 = SampleRate::OfHz(12000000);
  EXPECT_FALSE(r12.WholeNs());
  EXPECT_EQ(r12.Ns(), 0u);
  EXPECT_EQ(r12.WholeHz(), 12000000u);
  EXPECT_EQ(SampleRate(30).WholeHz(), std::nullopt);  // 33.3 MHz
  EXPECT_EQ(SampleRate(30).RoundedHz(), 33333333u);
  EXPECT_EQ(SampleRate::OfHz(3, 10).RoundedHz(), 1u);  // 0.3 Hz has a rate all the same
  EXPECT_EQ(SampleRate().RoundedHz(), 0u);
  EXPECT_EQ(SampleRate(125).Entry(), nullptr);
  EXPECT_EQ(SampleRate(1000).Entry(), &kSamplePeriods[6]);
  EXPECT_EQ(r12.TimePs(3), 250000u);
  EXPECT_EQ(r12.TimePs(1), 83333u);                         // 83333.33 ps, to the nearest ps
  EXPECT_EQ(SampleRate::OfHz(24000000).TimePs(2), 83333u);  // 83333.33 again
}

TEST(SampleRate, TextsOfWholeNanosecondPeriodsAreTheProgramsAndOthersAreDecimal) {
  const SampleRate r16 = SampleRate::OfHz(16000000), r12 = SampleRate::OfHz(12000000);
  const struct {
    SampleRate rate;
    int64_t v;
    const char* time;     // TimeText
    const char* counted;  // CountedTime
  } cases[] = {
      {20, 0, "0ns", "0ns"},
      {20, 7, "140ns", "140ns"},
      {20, 50, "1us", "1000ns"},
      {20, 100000, "2ms", "2000000ns"},
      {1000, 3, "3us", "3us"},
      {1000, -3, "-3us", "-3us"},
      {500000, 4, "2ms", "2000us"},
      {125, 8, "1us", "1000ns"},
      {r16, 1, "62.5ns", "62.5ns"},
      {r16, 20, "1.25us", "1.25us"},
      {r16, 16000, "1ms", "1ms"},
      {r16, 524287, "32.7679375ms", "32.7679375ms"},
      {r16, -19, "-1.1875us", "-1.1875us"},
      {r12, 1, "83.333ns", "83.333ns"},
      {r12, 2, "166.667ns", "166.667ns"},  // 166.6667 ns: to the nearest ps
      {r12, 13, "1.083333us", "1.083333us"},
      {r12, 12, "1us", "1us"},
  };
  for (const auto& c : cases) {
    // TimeText moves up to a larger unit when the value allows, while CountedTime keeps the unit
    // of a whole-nanosecond period: 50 samples of 20 ns read "1us" and "1000ns". For fractional
    // periods both give the same text.
    EXPECT_EQ(c.rate.TimeText(c.v), c.time) << c.v;
    EXPECT_EQ(c.rate.CountedTime(c.v), c.counted) << c.v;
  }
  EXPECT_EQ(SampleRate(20).Text(), "20ns");
  EXPECT_EQ(SampleRate(10000000).Text(), "10ms");
  EXPECT_EQ(SampleRate(125).Text(), "125ns");
  EXPECT_EQ(r16.Text(), "62.5ns");
  EXPECT_EQ(r12.Text(), "83.333ns");
  EXPECT_EQ(SampleRate().Text(), "");
}

TEST(SampleRate, BitTimesBaudRatesAndFrequencies) {
  const SampleRate r12 = SampleRate::OfHz(12000000), r16 = SampleRate::OfHz(16000000);
  EXPECT_DOUBLE_EQ(SampleRate(1000).SamplesPerBit(115200), 1e9 / 115200 / 1000);
  EXPECT_NEAR(r12.SamplesPerBit(115200), 104.1666666, 1e-6);
  EXPECT_DOUBLE_EQ(r16.SamplesPerBit(9600), 16e6 / 9600);
  // Without a time base the figures are 0 and the text is empty, not an error.
  EXPECT_EQ(SampleRate().SamplesPerBit(9600), 0.0);
  // The bit time is cut to whole ns before the division, as the list has it.
  EXPECT_EQ(SampleRate(20).BaudOf(435, 1), 114942u);  // 8700 ns
  EXPECT_EQ(r12.BaudOf(1250, 12), 115207u);           // 104.17 samples: 8680 ns
  // One sample is 62.5 ns, cut to 62. The uncut time would give 16000000.
  EXPECT_EQ(r16.BaudOf(1, 1), 16129032u);             // 62 ns
  // No bits to divide by gives 0.
  EXPECT_EQ(r16.BaudOf(1, 0), 0u);
  // 160 samples of 62.5 ns are 10000 ns for 10 periods, so 1000 ns each.
  EXPECT_DOUBLE_EQ(r16.FrequencyOf(160, 10), 1e6);
  EXPECT_NEAR(r12.FrequencyOf(12, 1), 1e6, 1e-6);
  EXPECT_EQ(SampleRate().FrequencyOf(12, 1), 0.0);
}

}  // namespace
}  // namespace zv
