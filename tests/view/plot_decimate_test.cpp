// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/plot_decimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace zv {

void PrintTo(const PixelLine& l, std::ostream* os) {
  *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

namespace {

std::vector<PixelLine> Decimate(const std::vector<PlotPoint>& pts, const PlotView& v) {
  PlotChannel c;
  for (const PlotPoint& p : pts) c.AddXY(p.x, p.y);
  std::vector<PixelLine> out;
  DecimateChannel(c, v, out);
  return out;
}

// 10 columns of 10 X units each, 32 rows of 1 Y unit: row = 31 - floor(y)
// for y in (0, 32), column = floor((x - xmin) / 10).
PlotView View(double xmin) { return PlotView{xmin, 100, 0, 32, 10, 32}; }

struct Case {
  const char* name;
  double xmin;
  std::vector<PlotPoint> points;
  std::vector<PixelLine> lines;
};

TEST(DecimateChannel, DrawsTheCasesOfTheTable) {
  const std::vector<Case> cases = {
      {"empty channel", 0, {}, {}},
      {"single point draws nothing", 0, {{50, 10}}, {}},
      {"a line shorter than a pixel is one pixel", 0, {{1, 10}, {2, 10}}, {{0, 22, 0, 22}}},
      {"points in one column collapse to their min..max", 0, {{1, 10}, {2, 20}, {3, 5}, {4, 12}}, {{0, 12, 0, 27}}},
      {"an edge between columns: flat, vertical span, flat",
       0,
       {{5, 10}, {25, 10}, {25, 20}, {55, 20}},
       {{0, 22, 2, 22}, {2, 12, 2, 22}, {2, 12, 5, 12}}},
      {"a join between neighbouring columns under both spans is left out",
       0,
       {{1, 10}, {2, 20}, {11, 10}, {12, 20}},
       {{0, 12, 0, 22}, {1, 12, 1, 22}}},
      {"a join that leaves the spans is drawn",
       0,
       {{1, 10}, {2, 20}, {11, 30}, {12, 27}},
       {{0, 12, 0, 22}, {0, 12, 1, 2}, {1, 2, 1, 5}}},
      {"a flat run over many points is one line", 0, {{5, 10}, {15, 10}, {25, 10}, {35, 10}}, {{0, 22, 3, 22}}},
      {"a line from left of the window is cut at its left edge",
       100,
       {{0, 10}, {150, 10}, {150, 20}, {300, 20}},
       {{0, 22, 5, 22}, {5, 12, 5, 22}, {5, 12, 9, 12}}},
      {"a line across the whole window is cut at both edges", 100, {{0, 10}, {1000, 10}}, {{0, 22, 9, 22}}},
      {"a sloped line is cut where it crosses the edge", 100, {{0, 0}, {200, 32}}, {{0, 16, 9, 0}}},
      {"lines left of the window draw nothing", 100, {{0, 10}, {50, 10}, {99, 12}}, {}},
      {"lines right of the window draw nothing", 100, {{250, 12}, {300, 12}, {201, 10}}, {}},
      {"stepping back out of the window is cut at the left edge", 100, {{150, 10}, {50, 10}}, {{5, 22, 0, 22}}},
      {"a line leaving and re-entering gives two strokes",
       100,
       {{150, 10}, {250, 10}, {250, 20}, {150, 20}},
       {{5, 22, 9, 22}, {9, 12, 5, 12}}},
      {"a marker at the right edge stays in the last column", 100, {{200, 0}, {200, 32}}, {{9, 0, 9, 31}}},
      {"a marker right of the window draws nothing", 100, {{201, 0}, {201, 32}}, {}},
      // A bus row with changes at 40 and 50 and a crossing width of 30: the
      // crossing of the second change starts at 20, left of the first change.
      {"backwards X of a bus crossing is joined in order",
       0,
       {{0, 30.5}, {10, 30.5}, {40, 31.5}, {20, 31.5}, {50, 30.5}, {100, 30.5}},
       {{0, 1, 1, 1}, {1, 1, 4, 0}, {4, 0, 2, 0}, {2, 0, 5, 1}, {5, 1, 9, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decimate(c.points, View(c.xmin)), c.lines) << c.name;
}

TEST(DecimateChannel, DrawsNothingOnAnEmptyOrDegenerateView) {
  const std::vector<PlotPoint> pts{{0, 10}, {100, 10}};
  EXPECT_TRUE(Decimate(pts, PlotView{0, 100, 0, 32, 0, 32}).empty());
  EXPECT_TRUE(Decimate(pts, PlotView{0, 0, 0, 32, 10, 32}).empty());
}

// A deterministic bus-like trace: runs of flat points, edges, crossings that
// step back by up to 40 units, over [0, 20000].
std::vector<PlotPoint> BusLikeTrace() {
  std::vector<PlotPoint> pts{{0, 30.5}};
  uint32_t r = 12345;
  double x = 0, y = 30.5;
  while (x < 20000) {
    r = r * 1103515245u + 12345u;
    x += 1 + (r >> 16) % 60;
    const double back = (r >> 8) % 3 == 0 ? double((r >> 4) % 40) : 0;
    pts.push_back({x - back, y});
    y = y == 30.5 ? 31.5 : 30.5;
    pts.push_back({x, y});
  }
  return pts;
}

// Blocks that fall into one column are drawn from their bounds; shifting the
// block boundaries (by repeating the first point, which draws nothing extra)
// must not change a single line, whatever the window, as long as the blocks
// are wider than a quarter column (in the trace, 32 points span ~480 units).
TEST(DecimateChannel, BlockBoundsGiveTheSameLinesAsEveryPoint) {
  const std::vector<PlotPoint> base = BusLikeTrace();
  for (const PlotView& v : {PlotView{0, 20000, 0, 32, 300, 400}, PlotView{5000, 3000, 0, 32, 300, 400},
                            PlotView{7321.5, 40, 0, 32, 300, 400}, PlotView{0, 20000, 0, 32, 60, 40}}) {
    const std::vector<PixelLine> expected = Decimate(base, v);
    EXPECT_FALSE(expected.empty());
    std::vector<PlotPoint> shifted = base;
    for (size_t shift = 1; shift < PlotChannel::kBlockPoints; ++shift) {
      shifted.insert(shifted.begin(), base.front());
      EXPECT_EQ(Decimate(shifted, v), expected) << "window " << v.XMin << " shift " << shift;
    }
  }
}

// A block narrower than a quarter column that crosses a column edge is drawn
// in the column of its smallest X: the points past the edge move left by less
// than a quarter column, never more.
TEST(DecimateChannel, NarrowBlockAcrossAColumnEdgeIsDrawnInItsFirstColumn) {
  std::vector<PlotPoint> pts;
  for (int k = 0; k < 32; ++k) pts.push_back({50 + k * 0.5, 10});                    // first block: flat in column 0
  for (int k = 0; k < 32; ++k) pts.push_back({96 + k * 0.25, k % 2 ? 20.0 : 10.0});  // 96 .. 103.75
  pts.push_back({150, 10});
  // Column 0 takes the whole toggling block; column 1 only the flat line out.
  EXPECT_EQ(Decimate(pts, PlotView{0, 1000, 0, 32, 10, 32}), (std::vector<PixelLine>{{0, 12, 0, 22}, {0, 12, 1, 22}}));
}

// A channel toggling at every sample of a full window: every column shows
// the full swing, and the lines stay within a few per column.
TEST(DecimateChannel, BusyWindowCostsLinesPerColumnNotPerPoint) {
  constexpr int kSamples = 524288, kWidth = 1920, kHeight = 900;
  PlotChannel c;
  c.Reserve(2 * kSamples);
  for (int s = 0; s < kSamples; ++s) {
    c.AddXY(s, 30.5 + (s & 1));
    c.AddXY(s, 30.5 + ((s + 1) & 1));
  }
  const PlotView v{0, kSamples - 1, 0, 32, kWidth, kHeight};
  std::vector<PixelLine> out;
  DecimateChannel(c, v, out);
  EXPECT_LE(out.size(), size_t(2 * kWidth + 2));
  const int high = v.Row(31.5), low = v.Row(30.5);
  std::vector<bool> spanned(kWidth, false);
  for (const PixelLine& l : out)
    if (l.x1 == l.x2 && std::min(l.y1, l.y2) <= high && std::max(l.y1, l.y2) >= low) spanned[size_t(l.x1)] = true;
  for (int col = 0; col < kWidth; ++col) EXPECT_TRUE(spanned[size_t(col)]) << "column " << col;
}

TEST(PlotView, MapsTheAxisEdgesIntoTheView) {
  const PlotView v{100, 200, 0, 32, 400, 320};
  EXPECT_EQ(v.Column(100), 0);
  EXPECT_EQ(v.Column(100.49), 0);
  EXPECT_EQ(v.Column(100.5), 1);
  EXPECT_EQ(v.Column(300), 399);  // the right edge is the last column
  EXPECT_EQ(v.Row(32), 0);
  EXPECT_EQ(v.Row(0), 319);
  EXPECT_EQ(v.Row(31.5), 5);
  EXPECT_EQ(v.Row(33), -1);   // above: clipped away
  EXPECT_EQ(v.Row(-1), 320);  // below: clipped away
}

}  // namespace
}  // namespace zv
