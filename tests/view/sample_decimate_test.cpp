// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A channel row drawn from samples gives the very pixel lines of the points
// it stands for, over windows zoomed in and out, cut at either edge, with
// fractional axis ends, plot sizes down to one pixel, and every kind of
// activity from quiet to toggling at each sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "view/plot_decimate.h"

namespace zv {
namespace {

std::vector<PixelLine> Lines(const PlotChannel& c, const PlotView& v, UseBlocks blocks = UseBlocks::Yes) {
  std::vector<PixelLine> out;
  DecimateChannel(c, v, out, blocks);
  return out;
}

// The point line of the same row, as the plot held it before; it is drawn
// point by point for the comparison (the block shortcuts of a point line
// may move an edge by a fraction of a column, which the sample line does
// not).
PlotChannel AsPoints(const PlotChannel& samples) {
  PlotChannel c;
  for (const PlotPoint& p : samples.LinePoints()) c.AddXY(p.x, p.y);
  return c;
}

TEST(SampleLine, StandsForTheStaircaseOfItsBit) {
  std::vector<uint16_t> words(64, 0);
  for (int s = 10; s < 20; ++s) words[size_t(s)] = 0x0004;
  words[30] = 0x0004;
  PlotChannel c;
  c.SetSampleLine({SampleTrace::Of(words.data(), 5, 40, 0x0004), 0x0004, 26.5});
  EXPECT_TRUE(c.Points().empty());
  EXPECT_FALSE(c.Empty());
  EXPECT_EQ(c.MinX(), 5);
  const std::vector<std::pair<double, double>> expected = {
      {5, 26.5},  {10, 26.5}, {10, 27.5}, {20, 27.5}, {20, 26.5}, {30, 26.5},
      {30, 27.5}, {31, 27.5}, {31, 26.5}, {40, 26.5}, {40, 27.5}};  // the closing word is high: an edge at End
  const auto pts = c.LinePoints();
  ASSERT_EQ(pts.size(), expected.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(pts[i].x, expected[i].first) << i;
    EXPECT_EQ(pts[i].y, expected[i].second) << i;
  }
  // Without a change at End the line ends level.
  c.SetSampleLine({SampleTrace::Of(words.data(), 5, 40, 0), 0x0004, 26.5});
  EXPECT_EQ(c.LinePoints().back().x, 40);
  EXPECT_EQ(c.LinePoints().back().y, 26.5);
  EXPECT_EQ(c.LinePoints().size(), expected.size() - 1);
  // A point added to it turns it into a point line that goes on from there.
  c.AddXY(50, 26.5);
  EXPECT_EQ(c.Samples(), nullptr);
  EXPECT_EQ(c.Points().size(), expected.size());
  c.Clear();
  EXPECT_TRUE(c.Empty());
}

TEST(SampleTrace, RangesOverBlocksAndTheirEnds) {
  std::vector<uint16_t> words(1000);
  std::mt19937 rng(7);
  for (auto& w : words) w = uint16_t(rng());
  const auto t = SampleTrace::Of(words.data(), 3, 900, 0x1234);
  for (uint32_t from : {3u, 4u, 18u, 19u, 100u, 899u, 900u}) {
    for (uint32_t to : {from + 1, from + 2, from + 15, from + 16, from + 17, from + 300, 901u}) {
      if (to <= from || to > 901) continue;
      uint16_t a = 0xFFFF, o = 0;
      for (uint32_t s = from; s < to; ++s) {
        const uint16_t w = s == 900 ? uint16_t(0x1234) : words[s];
        a &= w;
        o |= w;
      }
      EXPECT_EQ(t->ChangesIn(from, to), uint16_t(a ^ o)) << from << ".." << to;
    }
  }
}

TEST(DecimateSampleLine, GivesThePixelLinesOfItsPoints) {
  std::mt19937 rng(13);
  constexpr uint32_t kWords = 20000;
  // Bit b toggles with a mean run of about 4^b / 2 samples: from every
  // sample (bit 0) to long quiet stretches (bit 7 and up).
  std::vector<uint16_t> words(kWords + 1);
  uint16_t w = 0;
  for (uint32_t s = 0; s <= kWords; ++s) {
    for (int b = 0; b < 16; ++b)
      if (rng() % (1u << (2 * (b % 8))) == 0) w = uint16_t(w ^ (1u << b));
    words[s] = w;
  }
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    const uint32_t start = rng() % (kWords - 2);
    const uint32_t end = start + 1 + rng() % std::min<uint32_t>(kWords - 1 - start, round % 3 == 0 ? 40 : 12000);
    const uint16_t closing = uint16_t(rng());
    const int bit = int(rng() % 16);
    PlotChannel line;
    line.SetSampleLine(
        {SampleTrace::Of(words.data(), start, end, closing), uint16_t(1u << bit), 30.5 - 2 * (rng() % 16)});
    const PlotChannel points = AsPoints(line);
    // The painted window, and windows shifted, cut, fractional and beyond.
    const double span = end - start;
    const double views[][2] = {{double(start), span},
                               {start + span * unit(rng) * 0.5, span * (0.05 + unit(rng))},
                               {start - span * unit(rng), span * (0.5 + unit(rng))},
                               {start + 0.37, span * 0.3 + 0.9},
                               {double(end), 10},
                               {start - 50.0, 50.0},
                               {start + std::floor(span / 2), 3.5}};
    for (const auto& v : views) {
      for (const auto& [width, height] :
           {std::pair{1900, 600}, std::pair{640, 300}, std::pair{97, 40}, std::pair{1, 1}}) {
        const PlotView view{v[0], v[1], 0, 32, width, height};
        const auto got = Lines(line, view), want = Lines(points, view, UseBlocks::No);
        ASSERT_EQ(got, want) << "window " << start << ".." << end << " bit " << bit << " view " << v[0] << "+" << v[1]
                             << " " << width << "x" << height;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 300 * 7 * 4);
}

}  // namespace
}  // namespace zv
