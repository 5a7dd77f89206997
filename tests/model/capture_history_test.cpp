// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture history: its bounds (count and memory, the newest always
// kept), the entry shown, and captures held by what they cost.
#include "model/capture_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zv {
namespace {

CapturePtr Words(std::vector<uint16_t> w) {
  auto c = std::make_shared<Capture>();
  c->SetStore(SampleStore::Flat(std::move(w)));
  c->AddrEnd = c->Held() - 1;
  return c;
}

// 512K words with an edge every `every` samples on channel 1.
CapturePtr Square(size_t every) {
  std::vector<uint16_t> w(512 * 1024);
  for (size_t k = 0; k < w.size(); ++k) w[k] = uint16_t((k / every) & 1);
  return Words(std::move(w));
}

TEST(CaptureHistory, KeepsTheLastCapturesWithinItsLimitsAndShowsTheNewest) {
  CaptureHistory h;
  EXPECT_FALSE(h.Shown());
  h.SetLimit(3);
  for (int i = 0; i < 5; ++i) h.Add(Words({uint16_t(i), 0}), 1000 + i);
  ASSERT_EQ(h.Size(), 3u);
  EXPECT_EQ(h.At(0).Cap->At(0), 2);
  EXPECT_EQ(h.At(0).Number, 3u);
  EXPECT_EQ(h.At(2).TakenMs, 1004);
  EXPECT_EQ(h.Shown(), 2u);
  EXPECT_TRUE(h.Show(0));
  EXPECT_FALSE(h.Show(0));
  h.Add(Words({9, 9}), 2000);  // the shown one goes with the oldest; the newest is shown
  EXPECT_EQ(h.Shown(), 2u);
  EXPECT_EQ(h.IndexOf(h.At(1).Cap.get()), 1u);
  EXPECT_FALSE(h.IndexOf(nullptr));
  h.SetLimit(1);
  EXPECT_EQ(h.Size(), 1u);
  EXPECT_EQ(h.At(0).Cap->At(0), 9);

  // The memory budget drops the oldest, never the newest.
  CaptureHistory m;
  m.SetMemoryLimit(10);
  m.Add(Words({1, 2, 3, 4}), 0);  // 8 bytes
  m.Add(Words({1, 2, 3, 4}), 0);
  EXPECT_EQ(m.Size(), 1u);
  EXPECT_EQ(m.Bytes(), m.At(0).Bytes);
  m.SetMemoryLimit(0);
  EXPECT_EQ(m.Size(), 1u);
}

TEST(CaptureHistory, HoldsACaptureByBlocksWhenTheyCostLessWithTheSameSamples) {
  CaptureHistory h;
  const CapturePtr idle = Square(5000);
  const CapturePtr held = h.Add(idle, 0);
  EXPECT_NE(held, idle);
  EXPECT_FALSE(held->Store.IsFlat());
  EXPECT_LT(h.At(0).Bytes, idle->Store.Bytes() / 50);
  EXPECT_EQ(h.At(0).Bytes, held->Store.Bytes());
  EXPECT_EQ(held->Words(0, held->Held()), idle->Words(0, idle->Held()));
  EXPECT_EQ(held->AddrEnd, idle->AddrEnd);
  // A capture changing at every sample stays as it is.
  const CapturePtr busy = Square(1);
  EXPECT_EQ(h.Add(busy, 0), busy);
  EXPECT_EQ(h.Bytes(), h.At(0).Bytes + busy->Store.Bytes());
}

TEST(CaptureHistory, SaysTimesAndSizes) {
  EXPECT_EQ(ByteCountText(512), "512 B");
  EXPECT_EQ(ByteCountText(91136), "89 KB");
  EXPECT_EQ(ByteCountText(uint64_t(3) << 19), "1.5 MB");
  EXPECT_EQ(ByteCountText(uint64_t(1) << 30), "1.0 GB");
  const std::string t = TimeOfDayText(NowMs());
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[8], '.');
  EXPECT_EQ(TimeOfDayText(1234).substr(8), ".234");
}

}  // namespace
}  // namespace zv
