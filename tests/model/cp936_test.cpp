// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/cp936.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Cp936, RoundTripsChineseAndAscii) {
  const std::string text = "外部上升沿 Channel 通道01";
  const std::string bytes = Utf8ToCp936(text);
  EXPECT_EQ(bytes.size(), 5 * 2 + 9 + 2 * 2 + 2);
  EXPECT_EQ(bytes.substr(0, 2), "\xCD\xE2");  // 外
  EXPECT_EQ(Cp936ToUtf8(bytes), text);
  EXPECT_EQ(Utf8ToCp936(""), "");
}

TEST(Cp936, UnmappableAndInvalidBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp936("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");  // emoji: not in code page 936
  EXPECT_EQ(Utf8ToCp936("a\xFF"
                        "b\xE4\xB8"),
            "a?b?");                          // broken UTF-8, truncated sequence at the end
  EXPECT_EQ(Cp936ToUtf8("a\x81 b"), "a? b");  // lead byte without a trail keeps the next byte
  EXPECT_EQ(Cp936ToUtf8("x\xCD"), "x?");      // lead byte at the end
}

TEST(Cp936, FitCutsToWholeCharacters) {
  const std::string name = "ab通道c";  // 2 + 4 + 1 bytes in code page 936
  EXPECT_EQ(Cp936Fit(name, 100), Utf8ToCp936(name));
  EXPECT_EQ(Utf8FitCp936(name, 7), name);
  EXPECT_EQ(Utf8FitCp936(name, 6), "ab通道");
  EXPECT_EQ(Utf8FitCp936(name, 5), "ab通");  // half of 道 does not fit
  EXPECT_EQ(Utf8FitCp936(name, 3), "ab");
  EXPECT_EQ(Cp936Fit(name, 5).size(), 4u);
  EXPECT_EQ(Utf8FitCp936("\xF0\x9F\x98\x80x", 1), "?");
  EXPECT_EQ(Cp936Fit(name, 0), "");
}

}  // namespace
}  // namespace zv
