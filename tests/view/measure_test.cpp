// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <random>

#include "common/capture_edit.h"
#include "model/sample_period.h"

#include "view/edge_index.h"
#include "view/measure.h"
#include "view/measure_text.h"
#include "view/measurements.h"
#include "view/paint.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kCh = 3;  // the measured channel; the others toggle on every sample

// A capture whose channel kCh has the levels of `levels` ("0011..."); every
// other channel toggles at every sample, so a mask fault shows.
std::vector<uint16_t> Levels(const std::string& levels) {
  std::vector<uint16_t> w(levels.size());
  for (size_t s = 0; s < levels.size(); ++s) {
    const uint16_t others = (s % 2) ? uint16_t(~(1u << kCh)) : 0;
    w[s] = uint16_t(others | (levels[s] == '1' ? 1u << kCh : 0u));
  }
  return w;
}

// The edges the plain definition gives: e >= 1 where the bit differs from e - 1.
std::vector<uint32_t> EdgesByScan(const std::vector<uint16_t>& w, int ch) {
  std::vector<uint32_t> out;
  for (size_t e = 1; e < w.size(); ++e)
    if (((w[e] ^ w[e - 1]) >> ch) & 1) out.push_back(uint32_t(e));
  return out;
}

// Next and previous edge from every sample, and the edges of ranges, agree
// with a scan, for lengths round the index's word and summary sizes and
// densities from every sample toggling to one edge at the far end.
TEST(EdgeIndex, AgreesWithAScanOfTheSamples) {
  std::mt19937 rng(17);
  struct Case {
    size_t length;
    double toggle;
  };
  for (const Case c : {Case{1, 0.5}, Case{2, 1.0}, Case{63, 0.3}, Case{64, 1.0}, Case{65, 0.5}, Case{4095, 0.01},
                       Case{4097, 0.001}, Case{4096 * 64 + 3, 0.0005}, Case{10000, 1.0}, Case{300000, 0.0}}) {
    std::vector<uint16_t> w(c.length);
    std::bernoulli_distribution flip(c.toggle);
    uint16_t v = uint16_t(rng());
    for (auto& x : w) {
      for (int ch = 0; ch < 16; ++ch)
        if (flip(rng)) v ^= uint16_t(1u << ch);
      x = v;
    }
    if (c.toggle == 0.0) w.back() ^= 0x0101;  // quiet but for an edge at the very end on channels 1 and 9
    const EdgeIndex index(w);
    ASSERT_EQ(index.Last(), c.length - 1);
    for (int ch : {0, 8, 15}) {
      const std::vector<uint32_t> edges = EdgesByScan(w, ch);
      const size_t step = c.length > 20000 ? 997 : 1;
      for (size_t s = 0; s < c.length; s += step) {
        const auto next = std::upper_bound(edges.begin(), edges.end(), uint32_t(s));
        const auto prev = std::upper_bound(edges.begin(), edges.end(), uint32_t(s));
        ASSERT_EQ(index.NextEdge(ch, uint32_t(s)), next == edges.end() ? EdgeIndex::kNone : *next)
            << c.length << " " << s;
        ASSERT_EQ(index.PrevEdge(ch, uint32_t(s)), prev == edges.begin() ? EdgeIndex::kNone : *(prev - 1))
            << c.length << " " << s;
      }
      if (c.toggle == 0.0 && ch != 15) {
        EXPECT_EQ(index.NextEdge(ch, 0), c.length - 1);
        EXPECT_EQ(index.PrevEdge(ch, uint32_t(c.length - 1)), c.length - 1);
      }
      for (int k = 0; k < 20; ++k) {
        uint32_t a = uint32_t(rng() % c.length), b = uint32_t(rng() % (c.length + 100));  // b may pass the end
        if (a > b) std::swap(a, b);
        std::vector<std::pair<uint32_t, int>> seen, want;
        index.ForEachEdge(ch, a, b, [&](uint32_t e, int level) { seen.emplace_back(e, level); });
        for (uint32_t e : edges)
          if (e > a && e <= b) want.emplace_back(e, (w[e] >> ch) & 1);
        ASSERT_EQ(seen, want) << c.length << " (" << a << ", " << b << "]";
      }
    }
  }
  EXPECT_EQ(EdgeIndex().NextEdge(0, 0), EdgeIndex::kNone);
}

TEST(Measure, PulseUnderASample) {
  struct Case {
    const char* levels;
    uint32_t at;
    int level;
    uint32_t first, last;
    bool start, end;
    uint32_t period, high;
  };
  const Case cases[] = {
      {"0000", 2, 0, 0, 3, false, false, 0, 0},      // no edge at all
      {"0001111", 1, 0, 0, 2, false, true, 0, 0},    // before the only edge
      {"0001111", 3, 1, 3, 6, true, false, 0, 0},    // on it: runs to the end
      {"0011001100", 2, 1, 2, 3, true, true, 4, 2},  // high, the low pulse after it closes the cycle
      {"0011000100", 4, 0, 4, 6, true, true, 4, 1},  // low 3, then high 1 closes the cycle
      {"0011000110", 7, 1, 7, 8, true, true, 5, 2},  // last whole pulse: the cycle before it (4..8)
      {"0001000", 3, 1, 3, 3, true, true, 0, 0},     // a one-sample glitch without a cycle
      {"01010101", 3, 1, 3, 3, true, true, 2, 1},    // toggling at every sample
      {"01010101", 6, 0, 6, 6, true, true, 2, 1},    // ... the last whole pulse
      {"1100", 0, 1, 0, 1, false, true, 0, 0},       // high from the start
  };
  for (const Case& c : cases) {
    const EdgeIndex index(Levels(c.levels));
    const Pulse p = PulseAt(index, kCh, c.at);
    const std::string at = std::string(c.levels) + " @" + std::to_string(c.at);
    EXPECT_EQ(p.Level, c.level) << at;
    EXPECT_EQ(p.First, c.first) << at;
    EXPECT_EQ(p.Last, c.last) << at;
    EXPECT_EQ(p.StartKnown, c.start) << at;
    EXPECT_EQ(p.EndKnown, c.end) << at;
    EXPECT_EQ(p.Period, c.period) << at;
    EXPECT_EQ(p.HighInPeriod, c.high) << at;
  }
}

TEST(Measure, EdgesCyclesAndPulsesOfARange) {
  struct Case {
    const char* levels;
    uint32_t from, to;
    RangeStats want;  // Rising, Falling, Cycles, CycleSpan, HighInCycles, Pulses, Shortest, Longest
  };
  const Case cases[] = {
      {"0011001100", 0, 9, {2, 2, 1, 4, 2, 3, 2, 2}},
      {"0011001100", 2, 9, {1, 2, 1, 4, 2, 2, 2, 2}},         // the edge at the range's first sample is not in it
      {"0011001100", 2, 2, {0, 0, 0, 0, 0, 0, 0, 0}},         // one sample
      {"0000100011110000", 0, 15, {2, 2, 1, 4, 1, 3, 1, 4}},  // a glitch is the shortest pulse
      {"0000000000000001", 0, 15, {1, 0, 0, 0, 0, 0, 0, 0}},  // one edge at the end: no pulse lies whole inside
      {"0110110110", 0, 9, {3, 3, 2, 6, 4, 5, 1, 2}},         // cycles from the first rising to the last
      {"0110110110", 0, 99, {3, 3, 2, 6, 4, 5, 1, 2}},        // a range past the capture ends with it
  };
  for (const Case& c : cases) {
    const RangeStats r = MeasureRange(EdgeIndex(Levels(c.levels)), kCh, c.from, c.to);
    const std::string at = std::string(c.levels) + " [" + std::to_string(c.from) + ", " + std::to_string(c.to) + "]";
    const RangeStats& x = c.want;
    EXPECT_EQ(std::tie(r.Rising, r.Falling), std::tie(x.Rising, x.Falling)) << at;
    EXPECT_EQ(std::tie(r.Cycles, r.CycleSpan, r.HighInCycles), std::tie(x.Cycles, x.CycleSpan, x.HighInCycles)) << at;
    EXPECT_EQ(std::tie(r.Pulses, r.Shortest, r.Longest), std::tie(x.Pulses, x.Shortest, x.Longest)) << at;
  }
}

TEST(MeasureText, PulseLinesInTheCapturesTimeBase) {
  Pulse square{1, 100, 124, true, true, 50, 25};
  EXPECT_THAT(PulseLines(square, "08.Channel", 20),
              ElementsAre("08.Channel 高电平", "宽度：500ns", "周期：1us", "频率：1MHz", "占空比：50%"));
  Pulse thin{0, 100, 100, true, true, 3, 2};
  EXPECT_THAT(PulseLines(thin, "01.A", 10000000),
              ElementsAre("01.A 低电平", "宽度：10ms", "周期：30ms", "频率：33.333Hz", "占空比：66.7%"));
  // Where the capture shows no edge the figures are not known, and say why.
  Pulse open{1, 0, 40, false, true, 0, 0};
  EXPECT_THAT(PulseLines(open, "02.B", 20), ElementsAre("02.B 高电平", "宽度：未知（之前无边沿）",
                                                        "周期：未知（无完整周期）", "频率：未知", "占空比：未知"));
  open.StartKnown = true;
  open.EndKnown = false;
  EXPECT_EQ(PulseLines(open, "", 20)[1], "宽度：未知（之后无边沿）");
  open.StartKnown = false;
  EXPECT_EQ(PulseLines(open, "", 20)[1], "宽度：未知（无边沿）");
  // The external clock: samples, no frequency, and a word on the time base.
  EXPECT_THAT(PulseLines(square, "08.Channel", 0), ElementsAre("08.Channel 高电平", "宽度：25个采样", "周期：50个采样",
                                                               "频率：需要时基", "占空比：50%", kTextNeedsTimeBase));
}

TEST(MeasureText, RangeCells) {
  // Three cycles over 100 samples at 20 ns: a mean period of 666.67 ns.
  const RangeCells c = RangeTexts({4, 3, 3, 100, 50, 6, 1, 30}, 20);
  EXPECT_EQ(std::tie(c.Rising, c.Falling), std::make_tuple("4", "3"));
  EXPECT_EQ(std::tie(c.Frequency, c.Period, c.Duty), std::make_tuple("1.5MHz", "667ns", "50%"));
  EXPECT_EQ(std::tie(c.Shortest, c.Longest), std::make_tuple("20ns", "600ns"));
  // A unit's step in the larger unit: 1 MHz at 20 ns, 1 kHz at 1 us.
  EXPECT_EQ(RangeTexts({2, 1, 1, 50, 25, 25, 1, 25}, 20).Frequency, "1MHz");
  EXPECT_EQ(RangeTexts({2, 1, 1, 1000, 500, 500, 1, 500}, 1000).Frequency, "1KHz");
  EXPECT_EQ(RangeTexts({2, 1, 1, 40, 20, 20, 1, 20}, 20).Frequency, "1.25MHz");
  const RangeCells ext = RangeTexts({4, 3, 3, 100, 50, 6, 1, 30}, 0);
  EXPECT_EQ(std::tie(ext.Frequency, ext.Period, ext.Shortest), std::make_tuple("需要时基", "33.3个采样", "1个采样"));
  const RangeCells none = RangeTexts({1, 0, 0, 0, 0, 0, 0, 0}, 20);
  EXPECT_EQ(std::tie(none.Frequency, none.Period, none.Duty, none.Shortest, none.Longest),
            std::make_tuple("无", "无", "无", "无", "无"));
}

class MeasurementsTest : public ViewTest {
 protected:
  MeasurementsTest() {
    f.St.AddrEnd = 1023;
    test::SetCapturePeriod(f.St, kDefaultPeriodIndex);  // 20 ns
    // Channel 2: 25 samples high, 25 low from sample 0 (1 MHz at 20 ns).
    for (uint32_t s = 0; s <= f.St.AddrEnd; ++s) SetLevel(2, s, s + 1, (s / 25) % 2 == 0);
  }
  // Axis Y of the centre of display row r.
  static double RowY(int r) { return RowLowY(r) + 0.5; }
  Measurements m;
};

TEST_F(MeasurementsTest, HoverMeasuresOnlyChannelRowsInsideTheCapture) {
  MakeBus(1, {3, 4});
  MakeBus(2, {5});  // a bus of one channel is no channel row
  Paint(f, 0, 1023);
  // Rows: 1, 2, bus 3+4, bus 5, 6, ...
  EXPECT_THAT(m.HoverLines(f, 60.5, RowY(1)),
              ElementsAre("02.Channel 高电平", "宽度：500ns", "周期：1us", "频率：1MHz", "占空比：50%"));
  EXPECT_THAT(m.HoverLines(f, 30.5, RowY(0)), ElementsAre("01.Channel 低电平", "宽度：未知（无边沿）",
                                                          "周期：未知（无完整周期）", "频率：未知", "占空比：未知"));
  EXPECT_THAT(m.HoverLines(f, 30, RowY(2)), IsEmpty());
  EXPECT_THAT(m.HoverLines(f, 30, RowY(3)), IsEmpty());
  EXPECT_THAT(m.HoverLines(f, 30, 32), IsEmpty());         // the very top edge
  EXPECT_THAT(m.HoverLines(f, 1024, RowY(1)), IsEmpty());  // past the capture
  EXPECT_THAT(m.HoverLines(f, -0.5, RowY(1)), IsEmpty());
  EXPECT_EQ(m.HoverLines(f, 1023.9, RowY(1))[1], "宽度：未知（之后无边沿）");
}

TEST_F(MeasurementsTest, TheIndexFollowsNewSamplesWhenToldAndANewDepth) {
  Paint(f, 0, 1023);
  EXPECT_EQ(m.HoverLines(f, 30, RowY(1))[1], "宽度：500ns");
  SetLevel(2, 50, 100, false);  // a new capture: the low pulse 25..49 runs on to 99
  EXPECT_EQ(m.HoverLines(f, 30, RowY(1))[1], "宽度：1500ns");
  m.CaptureChanged();
  EXPECT_EQ(m.HoverLines(f, 30, RowY(1))[1], "宽度：1500ns");
  f.St.AddrEnd = 59;  // a smaller depth: the pulse now runs past the end
  EXPECT_EQ(m.HoverLines(f, 30, RowY(1))[1], "宽度：未知（之后无边沿）");
  SetLevel(2, 0, 25, false);
  ++f.St.CaptureSerial;  // new samples arrived: low from the first sample to the last
  EXPECT_EQ(m.HoverLines(f, 30, RowY(1))[1], "宽度：未知（无边沿）");
}

TEST_F(MeasurementsTest, TableBetweenTheCursorsForEveryShownChannel) {
  ShowOnly({2, 7});
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 600);
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 100);  // in either order
  Measurements::Table t = m.BetweenCursors(f);
  EXPECT_EQ(t.Range, "光标间：100 至 600");
  ASSERT_EQ(t.Lines.size(), 2u);
  EXPECT_EQ(t.Lines[0].Name, "02.Channel");
  const RangeCells& c = t.Lines[0].Cells;
  // Edges at 125, 150, ..., 600: rising at the even multiples of 25.
  EXPECT_EQ(std::tie(c.Rising, c.Falling, c.Frequency, c.Period, c.Duty),
            std::make_tuple("10", "10", "1MHz", "1us", "50%"));
  EXPECT_EQ(std::tie(c.Shortest, c.Longest), std::make_tuple("500ns", "500ns"));
  EXPECT_EQ(t.Lines[1].Name, "07.Channel");
  EXPECT_EQ(t.Lines[1].Cells.Rising, "0");
  // A cursor past a smaller capture stands for its last sample; the
  // external clock counts samples.
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 400000);
  test::SetCapturePeriod(f.St, SamplePeriodIndex(kTextExternalRising));
  t = m.BetweenCursors(f);
  EXPECT_EQ(t.Range, std::string("光标间：600 至 1023（") + kTextNeedsTimeBase + "）");
  EXPECT_EQ(t.Lines[0].Cells.Period, "50个采样");
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 1023);
  EXPECT_EQ(m.BetweenCursors(f).Range.substr(0, std::string(kTextMeasureSameCursors).size()), kTextMeasureSameCursors);
}

}  // namespace
}  // namespace zv::test
