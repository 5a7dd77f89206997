/*
 * Checks which texts StrToInt converts and the exact wording when it refuses, and that Guarded
 * turns a thrown error into an error box entry and a false result.
 */
#include "model/errors.h"

#include <gtest/gtest.h>

#include "tests/common/scripted_prompter.h"

namespace zv {

TEST(StrToInt, ReadsDecimalAndRejectsOthersWithThePlatformText) {
  EXPECT_EQ(StrToInt("512"), 512);
  EXPECT_EQ(StrToInt(" -7 "), -7);
  EXPECT_EQ(StrToInt("$1F"), 31);
  // 18446744073709551616 is 2 to the 64th, as is the last hex value: arithmetic that wrapped would
  // read 0 instead of throwing.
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
  ASSERT_EQ(p.Errors.size(), 1u);
  EXPECT_EQ(p.Errors[0], "File not found");
}

}  // namespace zv
