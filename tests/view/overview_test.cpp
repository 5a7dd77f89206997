// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/overview.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

Capture Of(SampleStore s) {
  Capture c;
  c.AddrEnd = s.Length() - 1;
  c.SetStore(std::move(s));
  return c;
}

// The columns (and quarters) in which a channel of mask is active.
std::vector<int> ActiveColumns(const OverviewActivity& a, uint16_t mask) {
  std::vector<int> out;
  for (int x = 0; x < a.Width; ++x)
    if (a.Level(x, mask) > 0) out.push_back(x);
  return out;
}

TEST(OverviewActivity, EachEdgeLightsTheColumnAndQuarterItFallsIn) {
  std::vector<uint16_t> w(1000, 0);
  for (size_t k = 250; k < 1000; ++k) w[k] |= 1;  // channel 1 rises at 250
  for (size_t k = 999; k < 1000; ++k) w[k] |= 4;  // channel 3 at the last sample
  Capture c;
  c.SetSamples(w);
  c.AddrEnd = 999;
  const OverviewActivity a = ActivityOf(c, 10);  // 100 samples a column, 25 a quarter
  EXPECT_EQ(ActiveColumns(a, 1), std::vector<int>{2});
  EXPECT_EQ(a.Columns[2], (std::array<uint16_t, 4>{0, 0, 1, 0}));
  EXPECT_EQ(a.Level(2, 1), 1);
  EXPECT_EQ(ActiveColumns(a, 4), std::vector<int>{9});
  EXPECT_TRUE(ActiveColumns(a, 2).empty());
  // Wider than the capture, and no width at all.
  EXPECT_EQ(ActivityOf(c, 4000).Width, 4000);
  EXPECT_TRUE(ActivityOf(c, 0).Columns.empty());
}

TEST(OverviewActivity, BurstsOfALongCaptureShowInTheirColumnsOnly) {
  // 200M samples, bursts of 1000 samples at 10M, 10M + 150K and 150M.
  SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  const uint64_t n = 200'000'000;
  const auto busy = [](uint64_t k) {
    for (uint64_t at : {10'000'000ull, 10'150'000ull, 150'000'000ull})
      if (k >= at && k < at + 1000) return true;
    return false;
  };
  for (uint64_t at = 0; at < n; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), n - at)));
    for (size_t j = 0; j < piece.size(); ++j) piece[j] = busy(at + j) && ((at + j) & 1) ? 0x0100 : 0;
    b.Append(piece);
  }
  const Capture c = Of(b.Finish());
  const OverviewActivity a = ActivityOf(c, 1000);  // 200K samples a column
  EXPECT_EQ(ActiveColumns(a, 0x0100), (std::vector<int>{50, 750}));
  EXPECT_EQ(a.Level(50, 0x0100), 2);  // two of its quarters
  EXPECT_EQ(a.Level(750, 0xFFFF), 1);
}

TEST(OverviewFrame, GripsAndDrags) {
  const OverviewScale s{100'000, 1000};  // 100 samples a pixel
  EXPECT_EQ(s.SampleAt(-5), 0u);
  EXPECT_EQ(s.SampleAt(500.5), 50'050u);
  EXPECT_EQ(s.SampleAt(2000), 99'999u);
  // The window 20K .. 40K: pixels 200 .. 400.
  struct Case {
    double x;
    OverviewGrip grip;
  };
  for (const Case& c :
       {Case{199, OverviewGrip::LeftEdge}, Case{203, OverviewGrip::LeftEdge}, Case{300, OverviewGrip::Inside},
        Case{398, OverviewGrip::RightEdge}, Case{410, OverviewGrip::Outside}, Case{10, OverviewGrip::Outside}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(GripAt(s, 20'000, 40'000, c.x), c.grip);
  }
  // A frame narrower than its edges is moved from its middle.
  EXPECT_EQ(GripAt(s, 20'000, 20'300, 201.5), OverviewGrip::Inside);

  const OverviewDrag move{OverviewGrip::Inside, 300, 20'000, 40'000};
  EXPECT_EQ(DragTo(s, move, 350), (std::pair<SamplePos, SamplePos>{25'000, 45'000}));
  EXPECT_EQ(DragTo(s, move, -500), (std::pair<SamplePos, SamplePos>{0, 20'000}));
  EXPECT_EQ(DragTo(s, move, 5000), (std::pair<SamplePos, SamplePos>{80'000, 100'000}));
  const OverviewDrag left{OverviewGrip::LeftEdge, 200, 20'000, 40'000};
  EXPECT_EQ(DragTo(s, left, 100), (std::pair<SamplePos, SamplePos>{10'000, 40'000}));
  EXPECT_EQ(DragTo(s, left, 450), (std::pair<SamplePos, SamplePos>{40'000 - kMinSpan, 40'000}));
  const OverviewDrag right{OverviewGrip::RightEdge, 400, 20'000, 40'000};
  EXPECT_EQ(DragTo(s, right, 2000), (std::pair<SamplePos, SamplePos>{20'000, 100'000}));
  EXPECT_EQ(DragTo(s, right, 0), (std::pair<SamplePos, SamplePos>{20'000, 20'000 + kMinSpan}));
}

}  // namespace
}  // namespace zv
