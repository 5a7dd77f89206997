// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The annotation model: sorting, overlap queries (long items starting
// before the window included), the per-column summary, pooled texts and the
// store's generations.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "decoders/annotations.h"

namespace zv {
namespace {

// One class and one row ("T: 数据").
AnnotationRun OneRow() {
  AnnotationRun run("t", "T");
  const uint16_t c = run.AddClass("data", "数据");
  run.AddRow("data", "T: 数据", {c});
  return run;
}

std::vector<size_t> Hits(const AnnotationRun& run, uint32_t a, uint32_t b) {
  std::vector<size_t> k;
  run.ForEachOverlapping(0, a, b, [&](size_t i) { k.push_back(run.At(0, i).First); });
  return k;  // first samples of the hits
}

TEST(AnnotationRun, AddedInAnyOrderQueriesOverlapsIncludingALongItemFromBefore) {
  AnnotationRun run = OneRow();
  // A long item 0..1000 and short ones 100..109, 200..209, ... out of order.
  for (uint32_t s : {500u, 100u, 900u, 300u}) run.Add(s, s + 9, 0, 0, {"x"});
  run.Add(0, 1000, 0, 0, {"long"});
  EXPECT_FALSE(run.Finished());
  run.Finish();
  ASSERT_EQ(run.Count(0), 5u);
  for (size_t k = 1; k < 5; ++k) EXPECT_LE(run.At(0, k - 1).First, run.At(0, k).First);

  struct Case {
    uint32_t a, b;
    std::vector<size_t> firsts;
  } cases[] = {
      {950, 960, {0}},            // only the long one reaches here
      {905, 905, {0, 900}},       // inside a short one
      {109, 300, {0, 100, 300}},  // touching both ends: inclusive
      {110, 299, {0}},            // between two short ones
      {1001, 5000, {}},           // after everything
      {0, 0, {0}},
      {300, 100, {}},  // reversed window
  };
  for (const Case& c : cases) EXPECT_EQ(Hits(run, c.a, c.b), c.firsts) << c.a << ".." << c.b;
}

TEST(AnnotationRun, PositionsAndLengthsPast32BitsAndManyItemsQueryAsABruteForceScan) {
  // Many items, some nested in long ones, starts past 2^32 and lengths past
  // 2^32, added out of order: every query agrees with a scan of them all.
  AnnotationRun run = OneRow();
  const uint64_t far = uint64_t(1) << 33;
  std::vector<std::pair<SamplePos, SamplePos>> items;
  for (uint64_t k = 0; k < 1000; ++k) {
    const uint64_t at = (k * 7919) % 1000;  // a permutation: out of order
    const SamplePos first = far + at * 1000;
    const SamplePos last = at % 97 == 0 ? first + (uint64_t(5) << 32) + at : first + at % 13;
    items.emplace_back(first, last);
    run.Add(first, last, 0, 0, {"x"});
  }
  run.Finish();
  EXPECT_LE(run.BytesPerAnnotation(), 24u);
  std::vector<SamplePos> firsts;
  for (size_t k = 0; k < run.Count(0); ++k) {
    const AnnotationRef a = run.At(0, k);
    firsts.push_back(a.First);
    EXPECT_EQ(a.Last, std::find_if(items.begin(), items.end(), [&](auto& i) { return i.first == a.First; })->second);
  }
  EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
  for (const auto& [a, b] :
       std::vector<std::pair<SamplePos, SamplePos>>{{0, far - 1},
                                                    {far, far},
                                                    {far + 5, far + 5},
                                                    {far + 123456, far + 123999},
                                                    {far + 999000, far + 999000},
                                                    {far + (uint64_t(5) << 32), far + (uint64_t(5) << 32) + 2000},
                                                    {far + (uint64_t(6) << 32), ~uint64_t(0)}}) {
    std::vector<SamplePos> want, got;
    for (const auto& [f, l] : items)
      if (f <= b && l >= a) want.push_back(f);
    std::sort(want.begin(), want.end());
    run.ForEachOverlapping(0, a, b, [&](size_t k) { got.push_back(run.At(0, k).First); });
    EXPECT_EQ(got, want) << a << ".." << b;
  }
}

TEST(AnnotationRun, EqualStartsKeepTheirOrderAndOutOfRangeInputIsRefused) {
  AnnotationRun run = OneRow();
  run.Add(10, 20, 0, 0, {"b"});
  run.Add(5, 6, 0, 0, {"a"});
  run.Add(10, 12, 0, 0, {"c"});
  run.Finish();
  EXPECT_EQ(run.LongestText(run.At(0, 1).Texts), "b");
  EXPECT_EQ(run.LongestText(run.At(0, 2).Texts), "c");

  EXPECT_THROW(run.Add(1, 2, 1, 0, {"x"}), std::invalid_argument);  // class
  EXPECT_THROW(run.Add(1, 2, 0, 1, {"x"}), std::invalid_argument);  // row
  EXPECT_THROW(run.Add(1, 2, 0, 0, 99), std::invalid_argument);     // text set
  EXPECT_THROW(run.Add(3, 2, 0, 0, {"x"}), std::invalid_argument);  // ends first
  EXPECT_THROW(run.InternTexts({}), std::invalid_argument);
  EXPECT_THROW(run.AddRow("r", "R", {7}), std::invalid_argument);
  EXPECT_EQ(run.Count(0), 3u);
}

TEST(AnnotationRun, TextsArePooledPerSetAndTheLongestThatFitsIsChosen) {
  AnnotationRun run = OneRow();
  for (uint32_t k = 0; k < 10000; ++k) run.Add(k * 10, k * 10 + 5, 0, 0, {"Data write: 0x5A", "DW: 5A", "5A"}, 0x5A);
  run.Finish();
  // One set of three texts for all ten thousand (each after its length).
  EXPECT_EQ(run.TextBytes(), std::string("\x10"
                                         "Data write: 0x5A"
                                         "\x06"
                                         "DW: 5A"
                                         "\x02"
                                         "5A")
                                 .size());
  EXPECT_LE(run.BytesPerAnnotation(), 64u);
  const AnnotationRef a = run.At(0, 9999);
  EXPECT_EQ(a.Byte, 0x5A);
  EXPECT_EQ(run.TextCount(a.Texts), 3u);
  EXPECT_EQ(run.ShortestText(a.Texts), "5A");
  auto fitsIn = [](size_t n) { return [n](std::string_view t) { return t.size() <= n; }; };
  EXPECT_EQ(run.TextThatFits(a.Texts, fitsIn(100)), "Data write: 0x5A");
  EXPECT_EQ(run.TextThatFits(a.Texts, fitsIn(6)), "DW: 5A");
  EXPECT_EQ(run.TextThatFits(a.Texts, fitsIn(1)), std::nullopt);
  EXPECT_EQ(run.InternTexts({"Data write: 0x5A", "DW: 5A", "5A"}), a.Texts);
  EXPECT_NE(run.InternTexts({"Data write: 0x5A", "DW: 5A"}), a.Texts);
  // Texts holding NUL or ending where another begins are sets of their own.
  using namespace std::string_view_literals;
  const uint32_t joined = run.InternTexts({"a\0b"sv});
  const uint32_t two = run.InternTexts({"a"sv, "b"sv});
  const uint32_t trailing = run.InternTexts({"a\0"sv, "b"sv});
  EXPECT_NE(joined, two);
  EXPECT_NE(trailing, two);
  EXPECT_NE(trailing, joined);
  EXPECT_EQ(run.TextCount(joined), 1u);
  EXPECT_EQ(run.Text(joined, 0), "a\0b"sv);
  EXPECT_EQ(run.TextCount(two), 2u);
  EXPECT_EQ(run.InternTexts({"a\0b"sv}), joined);
}

TEST(AnnotationRun, ColumnSummaryMergesNarrowItemsAndLeavesWideOnesWhole) {
  AnnotationRun run = OneRow();
  for (uint32_t k = 0; k < 1000; ++k) run.Add(k * 2, k * 2, 0, 0, {"n"});  // 0..1998, one sample each
  run.Add(5000, 5999, 0, 0, {"wide"});
  run.Finish();
  std::vector<ColumnSummary> s;
  run.Summarize(0, 0, 100, 70, s);  // columns of 100 samples over 0..6999
  ASSERT_EQ(s.size(), 70u);
  EXPECT_EQ(s[0].Count, 50u);
  EXPECT_TRUE(s[0].Merged);
  EXPECT_EQ(s[0].First, 0u);
  EXPECT_EQ(s[0].Last, 49u);
  EXPECT_EQ(s[19].Count, 50u);
  EXPECT_EQ(s[20].Count, 0u);
  EXPECT_EQ(s[50].Count, 1u);
  EXPECT_FALSE(s[50].Merged);  // the wide item covers the whole column
  EXPECT_EQ(s[50].First, 1000u);
  EXPECT_EQ(s[60].Count, 0u);

  // Zoomed in past one sample per pixel: a column between two samples holds none.
  run.Summarize(0, 4.25, 0.5, 4, s);  // [4.25,4.75) [4.75,5.25) [5.25,5.75) [5.75,6.25)
  EXPECT_EQ(s[0].Count, 0u);
  EXPECT_EQ(s[1].Count, 0u);  // sample 5 is between two items
  EXPECT_EQ(s[3].Count, 1u);  // sample 6
  EXPECT_FALSE(s[3].Merged);  // one sample wide, the column half a sample: not merged
}

TEST(AnnotationStore, ResultsOfAnOlderCaptureAreRefused) {
  AnnotationStore store;
  const auto id = store.Add();
  const uint64_t started = store.Generation();
  auto run = std::make_shared<AnnotationRun>(OneRow());
  store.NewCapture();  // a new capture while the decode ran
  EXPECT_FALSE(store.SetRun(id, run, started));
  EXPECT_EQ(store.Find(id)->Run, nullptr);
  EXPECT_TRUE(store.SetRun(id, run, store.Generation()));
  EXPECT_TRUE(store.SetRowHidden(id, 0, true));
  EXPECT_FALSE(store.SetRowHidden(id, 1, true));
  store.NewCapture();
  EXPECT_EQ(store.Find(id)->Run, nullptr);
  EXPECT_TRUE(store.RowHidden(id, 0));            // the user's choice outlives the capture
  EXPECT_TRUE(store.SetRowHidden(id, 0, false));  // and can be undone before the next decode
  EXPECT_FALSE(store.SetRowHidden(id, 1, false));
  const uint64_t rev = store.Revision();
  EXPECT_TRUE(store.Remove(id));
  EXPECT_GT(store.Revision(), rev);
  EXPECT_FALSE(store.SetRun(id, run, store.Generation()));
  EXPECT_FALSE(store.Remove(id));
}

}  // namespace
}  // namespace zv
