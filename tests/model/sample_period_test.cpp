// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_period.h"

#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/main_form.h"

namespace zv::test {
namespace {

// Checks the table of sample periods against itself, against the box that lists it, and through
// the lookups by text and by nanoseconds. Lookups need the exact text of an entry.
TEST(SamplePeriods, EachEntryAgreesWithItself) {
  for (const SamplePeriod& p : kSamplePeriods) {
    if (p.External) {
      EXPECT_EQ(p.Ns, 0u) << p.Text;
      continue;
    }
    // A scale of 0 marks an unknown unit and stops the test below.
    const uint32_t scale = p.Unit == "ns" ? 1 : p.Unit == "us" ? 1000 : p.Unit == "ms" ? 1000000 : 0;
    ASSERT_NE(scale, 0u) << p.Text;
    EXPECT_EQ(std::to_string(p.Count) + std::string(p.Unit), p.Text);
    EXPECT_EQ(uint64_t(p.Count) * scale, p.Ns) << p.Text;
    // The divider counts steps of 10 ns, so 1us, or 1000 ns, has 100.
    EXPECT_EQ(p.Divider * 10, p.Ns) << p.Text;
  }
  EXPECT_EQ(kSamplePeriods[19].Divider, 0x000000u);
  EXPECT_EQ(kSamplePeriods[20].Divider, 0xFFFFFFu);
}

TEST(SamplePeriods, TheBoxListsEveryEntryInOrder) {
  const MainForm f;
  ASSERT_EQ(f.TbCmbFre.Items.size(), kSamplePeriods.size());
  for (size_t i = 0; i < kSamplePeriods.size(); ++i) { EXPECT_EQ(SamplePeriodIndex(f.TbCmbFre.Items[i]), int(i)); }
  EXPECT_EQ(f.TbCmbFre.Text(), "20ns");
}

TEST(SamplePeriods, TextsThatAreNoEntryAreRefused) {
  for (const char* text : {"5xs", "ns", "", "20", "020ns", "20 ns"}) {
    EXPECT_EQ(FindSamplePeriod(text), nullptr) << text;
    EXPECT_THROW(PeriodNs(text), ConversionError) << text;
  }
  EXPECT_FALSE(IsExternalClock("5xs"));
  EXPECT_TRUE(IsExternalClock("外部下降沿"));
  EXPECT_EQ(SamplePeriodOfNs(125), nullptr);
  // Stops here on null, before the next line reads through the pointer.
  ASSERT_NE(SamplePeriodOfNs(1000), nullptr);
  EXPECT_EQ(SamplePeriodOfNs(1000)->Text, "1us");
}

// The message quotes the text less its last two bytes in code page 936: one Chinese character, or
// the "xs" of "5xs". That leaves a readable 5, yet the text is refused because it is no entry.
TEST(SamplePeriods, PeriodNsOfTheExternalClockFailsWithItsNumberPart) {
  EXPECT_EQ(PeriodNs("500us"), 500000u);
  try {
    PeriodNs("外部下降沿");
    ADD_FAILURE();
  } catch (const ConversionError& e) { EXPECT_STREQ(e.what(), "'外部下降' is not a valid integer value"); }
  try {
    PeriodNs("5xs");
    ADD_FAILURE();
  } catch (const ConversionError& e) { EXPECT_STREQ(e.what(), "'5' is not a valid integer value"); }
}

}  // namespace
}  // namespace zv::test
