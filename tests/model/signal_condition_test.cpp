// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Signal conditions: their texts, and where a capture meets them.
#include "model/signal_condition.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/glitch.h"

namespace zv {
namespace {

using Kind = SignalCondition::Kind;

TEST(SignalCondition, ParsesItsTextsAndRefusesOthers) {
  struct Case {
    const char* Text;
    SignalCondition Want;
    const char* Back;
  };
  const Case good[] = {
      {"pulse:12<500ns", {Kind::PulseShorter, 11, 500'000, 0}, "pulse:12<500ns"},
      {"pulse:1>1.5us", {Kind::PulseLonger, 0, 1'500'000, 0}, "pulse:1>1500ns"},
      {"gap:16>2ms", {Kind::GapLonger, 15, 2'000'000'000, 0}, "gap:16>2ms"},
      {"glitches>5", {Kind::GlitchesAbove, -1, 0, 5}, "glitches>5"},
      {"glitches:3>0", {Kind::GlitchesAbove, 2, 0, 0}, "glitches:3>0"},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.Text);
    const SignalCondition got = ParseSignalCondition(c.Text);
    EXPECT_EQ(got, c.Want);
    EXPECT_EQ(SignalConditionText(got), c.Back);
  }
  for (const char* bad : {"", "pulse:12", "pulse<5ns", "pulse:0<5ns", "pulse:17<5ns", "pulse:1<5", "pulse:1<ns",
                          "gap:1<5ns", "glitches<3", "glitches>x", "pulse:1<0ns", "wobble:1>5ns", "pulse:1<1.2.3us"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseSignalCondition(bad), std::invalid_argument);
  }
}

Capture Of(std::vector<uint16_t> w, uint64_t ns = 20) {
  Capture c;
  c.AddrEnd = w.size() - 1;
  c.SetSamples(w);
  c.Rate = SampleRate::OfNs(ns);
  return c;
}

// Channel 1 from levels: runs of (level, samples).
std::vector<uint16_t> Runs(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<uint16_t> w;
  for (auto [level, n] : runs) w.insert(w.end(), size_t(n), uint16_t(level));
  return w;
}

TEST(SignalCondition, FindsTheFirstPulseOrGapThatMeetsIt) {
  // At 20 ns: 10 samples low, a 3-sample pulse (60 ns), 20 low, a 30-sample pulse, 5 low.
  const Capture c = Of(Runs({{0, 10}, {1, 3}, {0, 20}, {1, 30}, {0, 5}}));
  struct Case {
    const char* Text;
    std::optional<SignalMatch> Want;
  };
  const Case cases[] = {
      {"pulse:1<100ns", SignalMatch{10, 12}}, {"pulse:1<60ns", std::nullopt},  // exactly 60 ns is not shorter
      {"pulse:1>500ns", SignalMatch{33, 62}}, {"pulse:1>600ns", std::nullopt},
      {"pulse:1>300ns", SignalMatch{13, 32}},  // the low level between the edges counts too
      {"gap:1>180ns", SignalMatch{0, 9}},      // from the first sample to the first edge
      {"gap:1>600ns", std::nullopt},          {"gap:2>1us", SignalMatch{0, 67}},  // a line without an edge is one gap
      {"pulse:2<1ms", std::nullopt},                                              // no edge, no pulse
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    EXPECT_EQ(FindSignalMatch(c, ParseSignalCondition(k.Text)), k.Want);
  }
  EXPECT_EQ(FindSignalMatch(Of(Runs({{0, 10}, {1, 50}})), ParseSignalCondition("gap:1>900ns")),
            (SignalMatch{10, 59}));  // ... and from the last edge to the last sample
  Capture external = c;
  external.Rate = SampleRate();
  EXPECT_THROW(FindSignalMatch(external, ParseSignalCondition("pulse:1<1us")), std::invalid_argument);
  EXPECT_FALSE(FindSignalMatch(external, ParseSignalCondition("glitches>0")));  // no time needed, and none there
}

TEST(SignalCondition, CountsGlitchesAsTheGlitchCheckDoes) {
  std::mt19937 rng(7);
  std::vector<uint16_t> w(4000);
  for (uint16_t& x : w) x = uint16_t(rng() & rng() & rng());  // sparse changes, some one sample long
  const Capture c = Of(w);
  const uint64_t all = CountGlitches(c, c.AddrEnd);
  ASSERT_GT(all, 10u);
  EXPECT_TRUE(FindSignalMatch(c, {Kind::GlitchesAbove, -1, 0, all - 1}));
  EXPECT_FALSE(FindSignalMatch(c, {Kind::GlitchesAbove, -1, 0, all}));
  // One channel alone, and where the count went over: glitches at samples
  // 0 (the first sample's level lasts one), 5, 6 and 12.
  const Capture one = Of(Runs({{0, 1}, {1, 4}, {0, 1}, {1, 1}, {0, 5}, {1, 1}, {0, 3}}));
  EXPECT_EQ(FindSignalMatch(one, ParseSignalCondition("glitches:1>0")), (SignalMatch{0, 0}));
  EXPECT_EQ(FindSignalMatch(one, ParseSignalCondition("glitches:1>2")), (SignalMatch{6, 6}));
  EXPECT_EQ(FindSignalMatch(one, ParseSignalCondition("glitches:1>3")), (SignalMatch{12, 12}));
  EXPECT_FALSE(FindSignalMatch(one, ParseSignalCondition("glitches:1>4")));
  EXPECT_FALSE(FindSignalMatch(one, ParseSignalCondition("glitches:2>0")));
}

}  // namespace
}  // namespace zv
