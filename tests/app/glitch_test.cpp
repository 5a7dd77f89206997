// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/glitch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/capture_edit.h"
#include "tests/common/scripted_prompter.h"

namespace zv {
namespace {

// One capture with the glitches expected, summed over all 16 channels, and its samples after
// filtering, which keep the same length.
struct GlitchCase {
  std::vector<uint16_t> samples;
  uint32_t count;
  std::vector<uint16_t> filtered;
};

class GlitchTable : public ::testing::TestWithParam<GlitchCase> {};

void Load(CaptureState& st, const std::vector<uint16_t>& s) {
  std::copy(s.begin(), s.end(), test::Samples(st).begin());
  st.AddrEnd = uint32_t(s.size() - 1);
}

TEST_P(GlitchTable, CountsOnlyOneSamplePulsesAndFilterGivesThemTheNextLevel) {
  const auto& c = GetParam();
  CaptureState st;
  Load(st, c.samples);
  test::Samples(st)[c.samples.size()] = 0xBEEF;  // beyond AddrEnd: never read or written
  EXPECT_EQ(CheckGlitches(st, false), c.count);
  EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), test::Words(st).begin())) << "check alone changes nothing";
  EXPECT_EQ(CheckGlitches(st, true), c.count);
  EXPECT_EQ(std::vector<uint16_t>(test::Words(st).begin(), test::Words(st).begin() + c.samples.size()), c.filtered);
  EXPECT_EQ(test::Words(st)[c.samples.size()], 0xBEEF);
}

INSTANTIATE_TEST_SUITE_P(Channel1, GlitchTable,
                         ::testing::Values(GlitchCase{{0, 0, 1, 0, 0}, 1, {0, 0, 0, 0, 0}},
                                           GlitchCase{{0, 0, 1, 1, 0}, 0, {0, 0, 1, 1, 0}},
                                           GlitchCase{{1, 0, 0}, 1, {0, 0, 0}},
                                           // Every comparison sees the captured values, not the filtered ones.
                                           GlitchCase{{0, 1, 0, 1, 1}, 3, {1, 0, 1, 1, 1}},
                                           // All 16 channels pulse together at one sample.
                                           GlitchCase{{0, 0, 0xFFFF, 0, 0}, 16, {0, 0, 0, 0, 0}},
                                           // Channel 1 pulses while channel 2 steps once: only channel 1 is touched.
                                           GlitchCase{{0, 0, 3, 2, 2}, 1, {0, 0, 2, 2, 2}},
                                           // A single sample: no step at all.
                                           GlitchCase{{1}, 0, {1}}));

// A capture kept by blocks (a long file) counts and filters as the same
// words kept flat.
TEST(Glitches, AStoreByBlocksCountsAndFiltersAsTheFlatOne) {
  std::mt19937 rng(3);
  std::vector<uint16_t> w(3 * SampleStore::kBlockSize + 100);
  uint16_t v = 0;
  for (size_t k = 0; k < w.size(); ++k) {
    if (k > 70000 && k < 140000) {  // idle, then bursts with one-sample pulses
      w[k] = v;
      continue;
    }
    if (rng() % 5 == 0) v ^= uint16_t(1u << (rng() % 16));
    w[k] = v;
  }
  for (const SamplePos last : {SamplePos(w.size() - 1), SamplePos(100000), SamplePos(150000)}) {
    Capture flat, blocks;
    flat.Store = SampleStore::Flat(w);
    blocks.Store = SampleStore::Of(w);
    EXPECT_EQ(CountGlitches(blocks, last), CountGlitches(flat, last)) << last;
    EXPECT_EQ(FilterGlitches(blocks, last), FilterGlitches(flat, last)) << last;
    EXPECT_FALSE(blocks.Store.IsFlat());
    EXPECT_EQ(blocks.Words(0, blocks.Held()), flat.Store.FlatWords()) << last;
  }
}

// Glitch counting written out channel by channel (a word that repeats clears
// every channel's change), as the reference for the word-wide scan.
uint32_t ReferenceGlitches(std::vector<uint16_t>& buf, bool filter) {
  // Every channel starts as if it had just changed, so a level that lasts for sample 0 alone
  // counts as a pulse: {1, 0, 0} gives 1.
  uint16_t changed = 0xFFFF;
  uint32_t count = 0;
  for (size_t k = 1; k < buf.size(); ++k) {
    const uint16_t cur = buf[k];
    // Read before the filter writes to k - 1, and the next round starts from k, so filtered values
    // do not feed back. In {0, 1, 0, 1, 1} the steps at 1, 2 and 3 all count, and samples 0 to 2
    // become 1, 0, 1.
    const uint16_t prev = buf[k - 1];
    if (cur == prev) {
      changed = 0;
      continue;
    }
    for (int j = 0; j < 16; ++j) {
      const uint16_t m = uint16_t(1u << j);
      if ((cur & m) == (prev & m)) {
        changed &= uint16_t(~m);
      } else {
        // A change right after another change means the level between them lasted one sample, at k
        // - 1; the filter gives that sample the current level.
        if (changed & m) {
          ++count;
          if (filter) buf[k - 1] = uint16_t((buf[k - 1] & ~m) | (cur & m));
        }
        // Stays set after a hit, so in a run of alternating samples each further step counts
        // again.
        changed |= m;
      }
    }
  }
  return count;
}

TEST(CheckGlitches, MatchesTheChannelByChannelCountOnRandomTraffic) {
  std::mt19937 rng(12345);
  for (uint32_t len : {2u, 5u, 6u, 7u, 1000u, 4099u}) {
    std::vector<uint16_t> s(len);
    uint16_t w = uint16_t(rng());
    for (auto& v : s) {
      if (rng() % 3 == 0) w ^= uint16_t(rng() & rng());  // runs of equal words between changes
      v = w;
    }
    CaptureState st;
    Load(st, s);
    std::vector<uint16_t> ref = s;
    const uint32_t expected = ReferenceGlitches(ref, true);
    EXPECT_EQ(CheckGlitches(st, false), expected) << len;
    EXPECT_EQ(CheckGlitches(st, true), expected) << len;
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), test::Words(st).begin())) << len;
  }
}

TEST(MenuCheck, ReportsTheCountOrNoGlitchAndLeavesSamples) {
  MainForm f;
  ScriptedPrompter p;
  f.Prompt = &p;
  int redraws = 0;
  f.PostPlotRedraw = [&] { ++redraws; };
  MenuCheckClick(f);  // the start-up memory: all zero, no level change
  Load(f.St, {0, 0, 0xFFFF, 0, 0, 4, 0, 0});
  MenuCheckClick(f);
  EXPECT_EQ(p.Messages, (std::vector<std::string>{"没有检测到毛刺", "检测到毛刺17个"}));
  EXPECT_EQ(test::Words(f.St)[2], 0xFFFF);
  EXPECT_EQ(redraws, 0);
}

TEST(MenuFilter, FiltersReportsAndRedraws) {
  MainForm f;
  ScriptedPrompter p;
  f.Prompt = &p;
  int redraws = 0;
  f.PostPlotRedraw = [&] { ++redraws; };
  Load(f.St, {0, 0, 0x8001, 0, 0});
  MenuFilterClick(f);
  EXPECT_EQ(p.Messages, std::vector<std::string>{"数字滤波完成"});
  EXPECT_EQ(test::Words(f.St)[2], 0);
  EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace zv
