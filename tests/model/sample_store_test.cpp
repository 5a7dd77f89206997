// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block store against the plain words it was built from: every sample,
// the changes between any two samples, every change of a channel mask, over
// constant, sparse, dense and mixed captures at lengths around the block and
// cell sizes; and what it costs.
#include "model/sample_store.h"

#include <gtest/gtest.h>

#include <random>

namespace zv {
namespace {

using Words = std::vector<uint16_t>;

Words Make(size_t n, int every, uint32_t seed) {  // a change every `every` samples on average; 0: none
  std::mt19937 rng(seed);
  Words w(n);
  uint16_t v = uint16_t(rng());
  for (size_t k = 0; k < n; ++k) {
    if (every > 0 && rng() % unsigned(every) == 0) v ^= uint16_t(1u << (rng() % 16));
    w[k] = v;
  }
  return w;
}

uint16_t BruteChanges(const Words& w, uint64_t first, uint64_t last) {
  uint16_t m = 0;
  for (uint64_t k = first + 1; k <= last && k < w.size(); ++k) m |= uint16_t(w[k] ^ w[k - 1]);
  return m;
}

TEST(SampleStore, AgreesWithItsWordsAtEveryLengthAndDensity) {
  const size_t block = SampleStore::kBlockSize;
  struct Case {
    size_t n;
    int every;
  } cases[] = {{1, 0},         {255, 3},       {256, 1},           {block - 1, 100},
               {block, 0},     {block + 1, 2}, {3 * block + 5, 1}, {3 * block + 5, 5000},
               {5 * block, 40}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " every " << c.every);
    Words w = Make(c.n, c.every, seed++);
    if (c.n > 2 * block) std::fill(w.begin() + long(block), w.begin() + long(2 * block), w[block]);  // one idle block
    // Built in pieces of odd sizes, as a reader gives them.
    SampleStoreBuilder b;
    for (size_t at = 0; at < w.size();) {
      const size_t piece = std::min<size_t>(w.size() - at, 1 + (at * 7919) % 40000);
      b.Append(std::span(w).subspan(at, piece));
      at += piece;
    }
    const SampleStore s = b.Finish();
    ASSERT_EQ(s.Length(), w.size());
    for (size_t k = 0; k < w.size(); ++k) ASSERT_EQ(s.At(k), w[k]) << k;
    Words back(w.size());
    s.Read(0, back);
    EXPECT_EQ(back, w);
    std::mt19937 rng(seed);
    for (int q = 0; q < 3000; ++q) {
      const uint64_t a = rng() % w.size(), len = q % 3 == 0 ? rng() % 600 : rng() % w.size();
      const uint64_t e = std::min<uint64_t>(a + len, w.size() - 1);
      ASSERT_EQ(s.ChangesIn(a, e), BruteChanges(w, a, e)) << a << ".." << e;
    }
    for (const uint16_t mask : {uint16_t(0xFFFF), uint16_t(0x0001), uint16_t(0x8040)}) {
      const uint64_t a = w.size() / 3, e = w.size() - 1;
      std::vector<std::pair<uint64_t, uint16_t>> got, want;
      s.ForEachChange(a, e, mask, [&](uint64_t k, uint16_t word) { got.emplace_back(k, word); });
      for (uint64_t k = a + 1; k <= e; ++k)
        if ((w[k] ^ w[k - 1]) & mask) want.emplace_back(k, w[k]);
      ASSERT_EQ(got, want) << mask;
    }
  }
  EXPECT_THROW(SampleStoreBuilder().Finish(), std::invalid_argument);
}

// The edge searches, in both forms, against a walk of the words; runs
// appended whole give the same store as their words.
TEST(SampleStore, FindsTheNextAndPreviousChangeInBothForms) {
  const size_t block = SampleStore::kBlockSize;
  Words w = Make(4 * block + 77, 3000, 11);
  std::fill(w.begin() + long(block / 2), w.begin() + long(3 * block), w[block / 2]);  // idle across blocks
  SampleStoreBuilder runs;
  for (size_t at = 0; at < w.size();) {
    size_t n = 1;
    while (at + n < w.size() && w[at + n] == w[at]) ++n;
    runs.AppendRun(w[at], n);
    at += n;
  }
  EXPECT_EQ(runs.Length(), w.size());
  const SampleStore forms[] = {SampleStore::Of(w), SampleStore::Flat(w), runs.Finish()};
  std::mt19937 rng(5);
  for (const SampleStore& s : forms) {
    SCOPED_TRACE(s.IsFlat() ? "flat" : "blocks");
    for (int q = 0; q < 400; ++q) {
      const uint64_t from = rng() % w.size(), last = std::min<uint64_t>(w.size() - 1, from + rng() % (2 * block));
      const auto mask = uint16_t(q % 4 == 0 ? 0xFFFF : 1u << (rng() % 16));
      uint64_t next = last + 1, prev = 0;
      for (uint64_t k = from + 1; k <= last; ++k)
        if ((w[k] ^ w[k - 1]) & mask) {
          next = k;
          break;
        }
      for (uint64_t k = from; k > 0; --k)
        if ((w[k] ^ w[k - 1]) & mask) {
          prev = k;
          break;
        }
      ASSERT_EQ(s.NextChange(from, last, mask), next) << from << ".." << last << " " << mask;
      ASSERT_EQ(s.PrevChange(from, mask), prev) << from << " " << mask;
    }
    Words back(w.size());
    s.Read(0, back);
    EXPECT_EQ(back, w);
  }
}

TEST(SampleStore, CostsItsChangesAndAtMostTwoBytesASamplePlusThreePercent) {
  const size_t n = 64 * SampleStore::kBlockSize;
  Words worst(n);
  for (size_t k = 0; k < n; ++k) worst[k] = (k & 1) ? 0xFFFF : 0x0000;
  EXPECT_LE(double(SampleStore::Of(worst).Bytes()), 2.0 * double(n) * 1.03);

  Words idle(n, 0x00A5);
  for (size_t k = 1000; k < n; k += 100'000) idle[k] ^= 1;  // two edges every 100,000 samples
  EXPECT_LT(SampleStore::Of(idle).Bytes(), n / 100);

  // What a reader checks before it builds: never less than the store holds.
  for (const Words* w : {&worst, &idle}) {
    uint64_t changes = 0;
    for (size_t k = 1; k < n; ++k) changes += (*w)[k] != (*w)[k - 1];
    EXPECT_GE(SampleStore::MostBytes(n, changes), SampleStore::Of(*w).Bytes());
  }
  EXPECT_GE(SampleStore::MostBytes(n + 7, 0), SampleStore::Of(Words(n + 7, 3)).Bytes());
  EXPECT_LT(SampleStore::MostBytes(n, 0), n / 500);
}

TEST(SampleStore, StoresBuiltApartJoinInOrder) {
  // Pieces of every kind of block, joined on block boundaries and off them:
  // the same samples as one store of them all, and on a boundary the blocks
  // taken as they are (the same bytes).
  const size_t block = SampleStore::kBlockSize;
  Words w = Make(9 * block + 333, 3000, 7);
  std::fill(w.begin() + long(2 * block), w.begin() + long(4 * block), w[2 * block]);
  const Words dense = Make(block, 1, 8);
  std::copy(dense.begin(), dense.end(), w.begin() + long(5 * block));
  for (const std::vector<size_t>& cuts : {std::vector<size_t>{2 * block, 5 * block, 6 * block},
                                          std::vector<size_t>{1, block + 17, 4 * block - 1, 6 * block + 5},
                                          std::vector<size_t>{3 * block, 3 * block + 100}}) {
    SCOPED_TRACE(cuts.size());
    SampleStoreBuilder all;
    size_t at = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
      const size_t end = i < cuts.size() ? cuts[i] : w.size();
      const std::span<const uint16_t> piece = std::span(w).subspan(at, end - at);
      if (i % 2 == 0) {
        SampleStoreBuilder apart;  // still building: its last words not yet a block
        apart.Append(piece);
        all.Append(std::move(apart));
      } else {
        all.Append(piece.size() % 3 == 0 ? SampleStore::Flat(Words(piece.begin(), piece.end()))
                                         : SampleStore::Of(piece));
      }
      at = end;
    }
    const SampleStore s = all.Finish();
    Words back(s.Length());
    s.Read(0, back);
    EXPECT_EQ(back, w);
    EXPECT_EQ(s.ChangesIn(0, w.size() - 1), BruteChanges(w, 0, w.size() - 1));
    if (cuts[0] % block == 0 && cuts[1] % block == 0) { EXPECT_EQ(s.Bytes(), SampleStore::Of(w).Bytes()); }
  }
}

}  // namespace
}  // namespace zv
