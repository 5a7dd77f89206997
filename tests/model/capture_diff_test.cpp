// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/capture_diff.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/sample_period.h"

namespace zv {
namespace {

// n samples of a busy pattern: every channel toggling at its own pace.
std::vector<uint16_t> Busy(size_t n) {
  std::vector<uint16_t> w(n);
  for (size_t k = 0; k < n; ++k) w[k] = uint16_t((k * 0x9E37u) >> 3 ^ (k >> 5));
  return w;
}

CaptureDiff Diff(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, DiffOptions o = {},
                 SamplePos trigA = 0, SamplePos trigB = 0) {
  return DiffStores(SampleStore::Of(a), trigA, SampleStore::Of(b), trigB, o);
}

TEST(CaptureDiff, IdenticalCapturesAndOneBitChangedAtItsSampleAndChannel) {
  const std::vector<uint16_t> a = Busy(512 * 1024);  // short: word by word
  const CaptureDiff same = Diff(a, a);
  EXPECT_TRUE(same.Identical());
  EXPECT_EQ(same.OverlapEnd, a.size());
  for (SamplePos k : {SamplePos(0), SamplePos(65535), SamplePos(65536), SamplePos(300001), SamplePos(a.size() - 1)}) {
    SCOPED_TRACE(k);
    std::vector<uint16_t> b = a;
    b[k] ^= 0x0400;  // channel 11
    const CaptureDiff d = Diff(a, b);
    EXPECT_FALSE(d.Identical());
    EXPECT_EQ(d.Spans, (std::vector<DiffSpan>{{k, 1, 0x0400}}));
  }
}

// Short captures are compared word by word, long ones change by change:
// each case runs at both lengths.
TEST(CaptureDiff, ToleranceTakesAShiftedEdgeAsTheSameButNeverAPulseOfOneCaptureOnly) {
  for (size_t n : {size_t(1000), size_t(5'000'000)}) {
    SCOPED_TRACE(n);
    std::vector<uint16_t> a(n, 0), b(n, 0);
    for (size_t k = 100; k < n; ++k) a[k] = 1;  // channel 1 rises at 100 in a, at 103 in b
    for (size_t k = 103; k < n; ++k) b[k] = 1;
    b[500] |= 2;  // a pulse of one sample on channel 2, in b only
    struct Case {
      uint64_t tolerance;
      std::vector<DiffSpan> spans;
    };
    for (const Case& c : {Case{0, {{100, 3, 1}, {500, 1, 2}}}, Case{2, {{100, 3, 1}, {500, 1, 2}}},
                          Case{3, {{500, 1, 2}}}, Case{50, {{500, 1, 2}}}}) {
      SCOPED_TRACE(c.tolerance);
      DiffOptions o;
      o.Tolerance = c.tolerance;
      EXPECT_EQ(Diff(a, b, o).Spans, c.spans);
    }
    // A difference from the first compared sample on has no edge to match.
    std::vector<uint16_t> c(n, 1);
    c[0] = 0;
    DiffOptions o;
    o.Tolerance = 10;
    EXPECT_EQ(Diff(c, std::vector<uint16_t>(n, 1), o).Spans, (std::vector<DiffSpan>{{0, 1, 1}}));
  }
}

TEST(CaptureDiff, SpansOfSeveralChannelsMergeWhereTheyOverlapAndCrossPieces) {
  std::vector<uint16_t> a(5'000'000, 0), b = a;  // long: change by change
  for (size_t k = 10; k < 20; ++k) b[k] |= 1;
  for (size_t k = 15; k < 30; ++k) b[k] |= 2;
  for (size_t k = 40; k < 41; ++k) b[k] |= 4;
  for (size_t k = 1'000'000; k < 2'100'000; ++k) b[k] |= 0x8000;  // over the walk's piece boundaries
  const CaptureDiff d = Diff(a, b);
  EXPECT_EQ(d.Spans, (std::vector<DiffSpan>{{10, 20, 3}, {40, 1, 4}, {1'000'000, 1'100'000, 0x8000}}));
  DiffOptions only;
  only.Channels = 0x0004;
  EXPECT_EQ(Diff(a, b, only).Spans, (std::vector<DiffSpan>{{40, 1, 4}}));
  EXPECT_EQ(d.Next(10), 1);
  EXPECT_EQ(d.Next(9), 0);
  EXPECT_EQ(d.Next(1'000'000), -1);
  EXPECT_EQ(d.Previous(40), 0);
  EXPECT_EQ(d.Previous(10), -1);
  EXPECT_EQ(d.Previous(5'000'000), 2);
  EXPECT_EQ(DiffChannelsText(d.Spans[0].Channels), "通道1,2");
}

TEST(CaptureDiff, AlignedOnTriggersStartsOrAnOffset) {
  const std::vector<uint16_t> a = Busy(200'000);
  // b: a's samples from 1000 on, its trigger 1000 samples earlier.
  const std::vector<uint16_t> b(a.begin() + 1000, a.end());
  const CaptureDiff onTrigger = Diff(a, b, {DiffAlign::Trigger}, 5000, 4000);
  EXPECT_EQ(onTrigger.Offset, 1000);
  EXPECT_TRUE(onTrigger.Spans.empty());
  EXPECT_EQ(onTrigger.OverlapFirst, 1000u);
  EXPECT_EQ(onTrigger.OverlapEnd, a.size());
  EXPECT_FALSE(onTrigger.Identical());  // a's first 1000 samples have nothing against them
  DiffOptions by;
  by.Align = DiffAlign::Offset;
  by.Offset = 1000;
  EXPECT_TRUE(Diff(a, b, by).Spans.empty());
  by.Offset = -1000;  // b's sample 1000 against a's 0
  const std::vector<uint16_t> front(a.begin(), a.begin() + 1000);
  std::vector<uint16_t> padded(1000, 0xFFFF);
  padded.insert(padded.end(), front.begin(), front.end());
  const CaptureDiff early = Diff(front, padded, by);
  EXPECT_EQ(early.OverlapFirst, 0u);
  EXPECT_EQ(early.OverlapEnd, 1000u);
  EXPECT_TRUE(early.Spans.empty());
  EXPECT_FALSE(Diff(a, b).Spans.empty());  // on their first samples they differ
  by.Offset = 300'000;                     // past the end: nothing in common
  const CaptureDiff apart = Diff(a, b, by);
  EXPECT_EQ(apart.OverlapEnd, apart.OverlapFirst);
  EXPECT_FALSE(apart.Identical());
}

TEST(CaptureDiff, CapturesOfDifferentRatesAreRefused) {
  Capture a, b;
  a.SetSamples(std::vector<uint16_t>(16, 0));
  a.AddrEnd = 15;
  b = a;
  a.Rate = SampleRate::OfEntry(kSamplePeriods[3]);
  EXPECT_FALSE(SameRate(a, b));
  EXPECT_THROW(DiffCaptures(a, b, {}), std::invalid_argument);
  b.Rate = a.Rate;
  EXPECT_TRUE(DiffCaptures(a, b, {}).Identical());
}

}  // namespace
}  // namespace zv
