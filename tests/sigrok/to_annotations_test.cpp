// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An engine run in the annotation model: rows and classes of the decoder,
// classes in no row a row of their own, sigrok's end sample as the last one.
#include <gtest/gtest.h>

#include "decoders/sigrok/to_annotations.h"

namespace zv {
namespace {

TEST(SigrokAnnotations, RunHoldsTheDecodersRowsClassesAndLastSamples) {
  sigrok::DecoderInfo d;
  d.Id = "demo";
  d.Name = "Demo";
  d.Classes = {{"bit", "Bit"}, {"byte", "Byte"}, {"warnings", "Warnings"}};
  d.Rows = {{"bytes", "Bytes", {1}}};
  sigrok::DecoderOutput out{"demo",
                            {{10, 20, 1, 0, {"Byte 0x41", "41"}},
                             {3, 3, 0, 1, {"1"}},  // zero width
                             {30, 31, 2, 2, {}},   // no text
                             {5, 9, 0, 1, {"0"}}}};
  const auto run = sigrok::ToAnnotationRun(d, out);
  ASSERT_EQ(run->RowCount(), 3u);
  EXPECT_EQ(run->Row(0).Id, "bytes");
  EXPECT_EQ(run->Row(0).Name, "Demo: Bytes");
  EXPECT_EQ(run->Row(1).Id, "bit");
  EXPECT_EQ(run->Row(2).Id, "warnings");
  EXPECT_TRUE(run->Class(2).Error);
  EXPECT_FALSE(run->Class(1).Error);
  ASSERT_EQ(run->Count(0), 1u);
  EXPECT_EQ(run->At(0, 0).First, 10u);
  EXPECT_EQ(run->At(0, 0).Last, 19u);
  EXPECT_EQ(run->LongestText(run->At(0, 0).Texts), "Byte 0x41");
  ASSERT_EQ(run->Count(1), 2u);
  EXPECT_EQ(run->At(1, 0).First, 3u);  // sorted by start
  EXPECT_EQ(run->At(1, 0).Last, 3u);
  EXPECT_EQ(run->At(1, 1).Last, 8u);
  EXPECT_EQ(run->LongestText(run->At(2, 0).Texts), "");
  // Only the chosen classes.
  const auto bytes = sigrok::ToAnnotationRun(d, out, [](int c) { return c == 1; });
  EXPECT_EQ(bytes->TotalCount(), 1u);
  EXPECT_EQ(bytes->RowCount(), 3u);
}

}  // namespace
}  // namespace zv
