// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder setups the window remembers: every kind written and read
// back unchanged (values with the separators of the line too), and lines
// this program did not write refused rather than half read.
#include <gtest/gtest.h>

#include "decoders/decoder_choice.h"

namespace zv {
namespace {

// Fills the options of all three kinds whichever is chosen, with different channels within each,
// so that two fields swapped in writing or reading would show.
DecoderChoice Builtin(BuiltinDecoder::Kind k) {
  BuiltinDecoder d;
  d.What = k;
  d.Uart = {3, 115200, UartParity::Even, 7};
  d.I2c = {4, 9};
  d.Spi = {1, 2, 5, 6, false, false};
  return {d, {}};
}

TEST(DecoderChoice, EverySetupReadsBackAsWritten) {
  DecoderChoice stack;
  stack.Stack = {
      {"spi", {{"cs", 1}, {"clk", 2}, {"mosi", 16}}, {{"cpol", "1"}, {"bitorder", "lsb-first"}}, {{"cs", 1}}},
      {"spiflash", {}, {{"chip", "a:b,c=d%e 中文"}}}};
  for (const DecoderChoice& c : {Builtin(BuiltinDecoder::Kind::Uart), Builtin(BuiltinDecoder::Kind::I2c),
                                 Builtin(BuiltinDecoder::Kind::Spi), stack}) {
    const std::string line = ChoiceText(c);
    SCOPED_TRACE(line);
    const DecoderChoice back = ParseChoice(line);
    ASSERT_EQ(back.Builtin.has_value(), c.Builtin.has_value());
    if (c.Builtin) {
      EXPECT_EQ(ChoiceText(back), line);
      EXPECT_EQ(DecoderTitle(*back.Builtin), DecoderTitle(*c.Builtin));
    }
    EXPECT_EQ(back.Stack, c.Stack);
  }
  EXPECT_EQ(ChoiceText(stack),
            "sigrok spi:c.cs=1:c.clk=2:c.mosi=16:o.cpol=1:o.bitorder=lsb-first:p.cs=1,"
            "spiflash:o.chip=a%3Ab%2Cc%3Dd%25e 中文");
  // Titles with the options set: two of a decoder read apart.
  EXPECT_EQ(StackTitle(stack.Stack, 0), "spi (cs 1, clk 2, mosi 16; cpol=1, bitorder=lsb-first)");
  EXPECT_EQ(StackTitle(stack.Stack, 1), "spiflash (叠加于 spi; chip=a:b,c=d%e 中文)");
  const std::vector<StackedDecoder> plain = {{"i2c", {}, {}}, {"eeprom24xx", {}, {}}};
  EXPECT_EQ(StackTitle(plain, 0), "i2c");
  EXPECT_EQ(StackTitle(plain, 1), "eeprom24xx (叠加于 i2c)");
}

TEST(DecoderChoice, LinesItDidNotWriteAreRefused) {
  for (const char* line :
       {"", "builtin", "builtin can 1 2", "builtin i2c 1", "builtin i2c 1 2 3", "builtin uart 0 9600 5 8", "sigrok ",
        "sigrok spi,", "sigrok spi:cs=1", "sigrok spi:c.cs=x", "sigrok spi:c.cs=123", "sigrok spi:o.x=%4",
        "sigrok spi:o.x=%G1", "sigrok spi:q.x=1", "sigrok spi:p.cs=3", "sigrok spi:p.cs=", "uart:rx=1"}) {
    EXPECT_THROW(ParseChoice(line), std::invalid_argument) << line;
  }
}

}  // namespace
}  // namespace zv
