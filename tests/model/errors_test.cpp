// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/errors.h"

#include <gtest/gtest.h>

#include "tests/common/scripted_prompter.h"

namespace zv {

// Checks three helpers around errors and text: reading an integer or throwing with a fixed
// message, running an action so that its error lands in the prompter's error list instead of
// spreading, and turning control and broken bytes into printable escapes.
TEST(StrToInt, ReadsDecimalAndRejectsOthersWithThePlatformText) {
  EXPECT_EQ(StrToInt("512"), 512);
  EXPECT_EQ(StrToInt(" -7 "), -7);
  EXPECT_EQ(StrToInt("$1F"), 31);
  // The last two are both 2 to the 64th, in decimal and hex, so a 64-bit sum that wrapped would
  // read them as 0.
  for (const char* bad :
       {"", "1.5", "abc", "外部上升沿", "99999999999", "18446744073709551616", "$10000000000000000"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << bad;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(Guarded, ShowsPlatformErrorsInTheErrorBoxAndGoesOn) {
  ScriptedPrompter p;
  EXPECT_FALSE(Guarded(p, [] { throw FileError("File not found"); }));
  EXPECT_TRUE(Guarded(p, [] {}));
  // One entry after two calls: the action that threw nothing added none.
  ASSERT_EQ(p.Errors.size(), 1u);
  EXPECT_EQ(p.Errors[0], "File not found");
}

}  // namespace zv

namespace zv {
namespace {

TEST(VisibleText, EscapesControlsAndBytesThatAreNoUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"CLK 1", "CLK 1"},
      {"通道\t1\n", "通道\\t1\\n"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"bad\xff\xfe", "bad\\xff\\xfe"},
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc2\x9b", "\\xc2\\x9b"},           // C1 CSI
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.out;
  // VisibleText would turn the same 0xFF into \xff.
  EXPECT_EQ(OneLine("a\x01\xff"), "a\\x01\xff");  // OneLine leaves bytes above 0x7F alone
}

}  // namespace
}  // namespace zv
