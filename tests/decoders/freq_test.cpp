// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frequency measurement over the decode range.
#include <gtest/gtest.h>

#include <random>

#include "decoders/freq.h"
#include "model/frequency.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

using test::Wave;

TEST(Freq, OneKilohertzAtOneMicrosecondAndChannelsWithoutThreeEdges) {
  // The last index, 10000, is itself a rising edge. Channel 1 is high at sample 0, which is no
  // edge, so its edges are 1000, 2000 up to 10000: nine periods in 9000 us, 1000 Hz.
  Wave w(10001, 0);
  for (size_t t = 0; t < w.s.size(); ++t)
    if (t % 1000 < 500) w.s[t] |= 1;  // ch1 1 kHz
  // Two edges are too few for a frequency, yet the span still records them, so a double-click can
  // show where they are.
  w.Set(2, 300, 400, true);           // ch3: two rising edges
  w.Set(2, 700, 800, true);
  w.From(3, 0, true);       // ch4: high from the start, no edge
  w.Set(15, 50, 60, true);  // ch16: one edge
  const FreqResult r = MeasureFrequencies(w.Input(1000));
  const auto t = r.Lines.Lines();
  ASSERT_EQ(t.size(), 16u);
  EXPECT_EQ(t[0], "01.Channel：1000Hz");
  EXPECT_EQ(t[2], "03.Channel：0Hz");
  EXPECT_EQ(t[9], "10.Channel：0Hz");
  EXPECT_EQ(r.Spans[0], (DecodeSpan{1000, 10000}));
  EXPECT_EQ(r.Spans[2], (DecodeSpan{300, 700}));
  EXPECT_EQ(JumpToSpan(r, 2), (DecodeSpan{300, 700}));
  EXPECT_EQ(r.Spans[3], (DecodeSpan{0, 0}));
  // With a single edge, first and last are the same sample.
  EXPECT_EQ(r.Spans[15], (DecodeSpan{50, 50}));
}

TEST(Freq, BetweenTheCursorsOnlyTheirEdgesCount) {
  Wave w(10001, 0);
  for (size_t t = 0; t < w.s.size(); ++t)
    if (t % 1000 < 500) w.s[t] |= 2;
  DecodeInput in = w.Input(1000);
  in.Range = RangeChoice::Cursors;
  // The cursors are given in reverse order; the range is 2500 to 9500. Channel 2 rises in it at
  // 3000 up to 9000, six periods in 6000 us.
  in.Cursor1Pos = 9500;
  in.Cursor2Pos = 2500;
  const FreqResult r = MeasureFrequencies(in);
  EXPECT_EQ(r.Lines.Line(0), "01.Channel：0Hz");
  EXPECT_EQ(r.Lines.Line(1), "02.Channel：1000Hz");
  EXPECT_EQ(r.Spans[1], (DecodeSpan{3000, 9000}));
  EXPECT_EQ(r.Spans[0], (DecodeSpan{2500, 0}));  // no edge: (RangeStart, 0)
}

TEST(Freq, AgreesWithTheRealTimeRuleOnEveryChannel) {
  std::mt19937 rng(3);
  std::vector<uint16_t> s(70000);
  // Three draws combined with AND leave each bit set about one time in eight, so edges are
  // irregular and differ by channel.
  for (size_t i = 0; i < s.size(); ++i) s[i] = uint16_t(rng() & rng() & rng());
  // Gives each channel that is low in sample 0 an edge at sample 1, the earliest place one can be.
  s[1] = 0xFFFF;
  const FreqResult r = MeasureFrequencies({s, 20});
  for (int c = 0; c < 16; ++c) {
    // RisingEdges takes the index of the last sample here, not the number of samples.
    const EdgeStats e = RisingEdges(s.data(), uint32_t(s.size() - 1), uint16_t(1u << c));
    EXPECT_EQ(r.Channels[c].FirstEdge, e.first) << c;
    EXPECT_EQ(r.Channels[c].LastEdge, e.last) << c;
    EXPECT_EQ(r.Channels[c].PeriodCount, e.periods) << c;
    // Only the labels differ between the two texts. Both are cut by byte length, and the two-digit
    // channel number keeps that length the same for all 16 lines.
    EXPECT_EQ(r.Lines.Line(size_t(c)).substr(std::string("01.Channel：").size()),
              FrequencyPanelText("", e, 20).substr(std::string("频率：").size()));
  }
}

}  // namespace
}  // namespace zv
