// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built-in decoders as annotation sources: the rows, classes, texts and
// bytes they give for the items their windows list, the refused setups and
// the external clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoders/annotation_sources.h"
#include "model/errors.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

using test::I2cWriter;
using test::SpiWriter;
using test::Wave;

// One annotation flattened to plain values, so that a whole row can be compared with a list in a
// single EXPECT_EQ. The byte is an int because -1 lies outside 0..255 and keeps "no byte" apart
// from a decoded 0x00.
struct Seen {
  uint64_t first, last;
  std::string cls, text;
  int byte;  // -1: none
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints a mismatching row through this, for example 5..9 data 'x' 72, with the byte in
// decimal.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << s.first << ".." << s.last << ' ' << s.cls << " '" << s.text << "' " << s.byte;
}

// Reads the row in the run's own index order, so a comparison with its result checks the order as
// well as the content. Only the longest text of each set is taken; shorter forms need a check of
// their own.
std::vector<Seen> RowOf(const AnnotationRun& run, size_t row) {
  std::vector<Seen> v;
  for (size_t k = 0; k < run.Count(row); ++k) {
    const AnnotationRef a = run.At(row, k);
    v.push_back(
        {a.First, a.Last, run.Class(a.Class).Id, std::string(run.LongestText(a.Texts)), a.Byte ? int(*a.Byte) : -1});
  }
  return v;
}

TEST(AnnotationSources, Rs232CharactersAndAMissingStopBitGoToTheirRows) {
  Wave w(4000);
  // One bit lasts 1000 ns, or 50 samples, so a frame of start, eight data and stop bits takes 500.
  // Starts at 100, 1000 and 2000 therefore leave idle line between the characters.
  const double bit = 50;  // 20 ns samples at 1 Mbaud
  w.Uart(0, 100, bit, 'H');
  w.Uart(0, 1000, bit, 0x0D);
  w.Uart(0, 2000, bit, 0x00, 8, -1, false);  // no stop bit
  UartOptions o{0, 1000000, UartParity::None, 8};
  const UartResult r = DecodeUart(w.Input(20), o);
  const auto run = UartAnnotations(r, o);
  ASSERT_EQ(run->RowCount(), 2u);
  EXPECT_EQ(run->Row(0).Name, "RS232: 数据");
  EXPECT_EQ(run->Row(1).Name, "RS232: 错误");
  EXPECT_TRUE(run->Class(uart_ann::kError).Error);
  // The spans are the window's items, nothing decoded a second way.
  ASSERT_EQ(r.Items.size(), 3u);
  // 0x48 is printable and gets its character in quotes, while the control code 0x0D shows as hex
  // alone. The list also proves that the third character left nothing in the data row.
  EXPECT_EQ(RowOf(*run, 0), (std::vector<Seen>{{r.Items[0].Start, r.Items[0].End, "data", "数据：0x48 'H'", 'H'},
                                               {r.Items[1].Start, r.Items[1].End, "data", "数据：0x0D", 0x0D}}));
  // The character without a stop bit carries no byte, although its eight data bits were sent.
  EXPECT_EQ(RowOf(*run, 1),
            (std::vector<Seen>{{r.Items[2].Start, r.Items[2].End, "error", "数据：Error，没有检测到停止位", -1}}));
  const AnnotationRef h = run->At(0, 0);
  EXPECT_EQ(run->ShortestText(h.Texts), "48");
}

TEST(AnnotationSources, I2cWriteShowsAddressDataAndAcknowledgesInOneRow) {
  Wave w(3000);
  I2cWriter m{w, 0, 1, 10, 50};
  m.Start();
  m.Byte(0xA0, true);
  m.Byte(0x5A, true);
  m.Start();  // repeated start
  m.Byte(0xA1, false);
  m.Stop();
  const I2cResult r = DecodeI2c(w.Input(20), {});
  const auto run = I2cAnnotations(r);
  ASSERT_EQ(run->RowCount(), 1u);
  EXPECT_EQ(run->Row(0).Name, "I2C: 数据");
  std::vector<std::string> classes, texts;
  for (const Seen& s : RowOf(*run, 0)) {
    classes.push_back(s.cls);
    texts.push_back(s.text);
  }
  // The low bit of the address byte picks the class: 0xA0 ends in 0 and is a write, 0xA1 ends in 1
  // and is a read. A second start with no stop before it becomes "repeat-start".
  EXPECT_EQ(classes, (std::vector<std::string>{"start", "address-write", "ack", "data", "ack", "repeat-start",
                                               "address-read", "nack", "stop"}));
  // The address texts keep the whole byte with its direction bit, not the 7-bit address 0x50.
  EXPECT_EQ(texts[1], "地址写：0xA0");
  EXPECT_EQ(texts[3], "数据：0x5A 'Z'");
  EXPECT_EQ(texts[6], "地址读：0xA1");
  EXPECT_EQ(run->At(0, 3).Byte, 0x5A);
  EXPECT_EQ(run->At(0, 0).Byte, std::nullopt);
  // Each annotation spans its listed item's span.
  ASSERT_EQ(run->Count(0), r.Items.size());
  // Index k means the same item on both sides only because the counts were asserted equal first.
  for (size_t k = 0; k < r.Items.size(); ++k) {
    EXPECT_EQ(run->At(0, k).First, r.Items[k].Start);
    EXPECT_EQ(run->At(0, k).Last, r.Items[k].End);
  }
}

TEST(AnnotationSources, SpiWordsGiveOneAnnotationInEachDataRow) {
  Wave w(400, 0);
  w.From(0, 0, true);  // CS high, SCK low
  SpiWriter m{w, 0, 1, 2, 3, 5, 10};
  m.Select(true);
  // The MISO value comes first and the MOSI value second, as the two rows below show.
  m.Word(0x3C, 0xA5);
  m.Select(false);
  const SpiResult r = DecodeSpi(w.Input(20), {});
  const auto run = SpiAnnotations(r);
  ASSERT_EQ(r.Words.size(), 1u);
  EXPECT_EQ(run->Row(spi_ann::kMosiRow).Name, "SPI: MOSI");
  // Both rows take their span from the same word. 0xA5 is outside printable ASCII, so only the
  // MISO text adds a character.
  EXPECT_EQ(RowOf(*run, spi_ann::kMosiRow),
            (std::vector<Seen>{{r.Words[0].Start, r.Words[0].End, "mosi", "MOSI：0xA5", 0xA5}}));
  EXPECT_EQ(RowOf(*run, spi_ann::kMisoRow),
            (std::vector<Seen>{{r.Words[0].Start, r.Words[0].End, "miso", "MISO：0x3C '<'", 0x3C}}));
}

TEST(AnnotationSources, SetupsWithAChannelTwiceOutOfRangeOrBadOptionsAreRefused) {
  // The kind is left at its default, which is RS232.
  auto uart = [](int ch, int baud, int bits) {
    BuiltinDecoder d;
    d.Uart = {ch, baud, UartParity::None, bits};
    return d;
  };
  auto i2c = [](int scl, int sda) {
    BuiltinDecoder d;
    d.What = BuiltinDecoder::Kind::I2c;
    d.I2c = {scl, sda};
    return d;
  };
  auto spi = [](int cs, int sck, int miso, int mosi) {
    BuiltinDecoder d;
    d.What = BuiltinDecoder::Kind::Spi;
    d.Spi.CsChannel = cs;
    d.Spi.SckChannel = sck;
    d.Spi.MisoChannel = miso;
    d.Spi.MosiChannel = mosi;
    return d;
  };
  // Channels are the bits 0 to 15 of a 16-bit sample, so 16 and -1 sit just outside the range on
  // either side.
  struct Case {
    BuiltinDecoder d;
    const char* message;
  } cases[] = {
      {uart(16, 9600, 8), kTextChannelRange}, {uart(-1, 9600, 8), kTextChannelRange},
      {uart(0, 0, 8), kTextBaudPositive},     {uart(0, 9600, 5), kTextDataBitsRange},
      {i2c(2, 2), kTextI2cSameChannel},       {i2c(1, 16), kTextChannelRange},
      {spi(0, 1, 2, 1), kTextSpiSameChannel},  // the windows refuse only all four on one channel
      {spi(0, 1, 2, 99), kTextChannelRange},
  };
  const std::vector<uint16_t> s(100, 0xFFFF);
  for (const Case& c : cases) {
    try {
      // Reaching the next line means that nothing was thrown. An exception of another type is not
      // caught here and fails the test too.
      RunDecoder(c.d, s, 20);
      ADD_FAILURE() << DecoderTitle(c.d) << " was not refused";
    } catch (const DecodeRefused& e) { EXPECT_STREQ(e.what(), c.message) << DecoderTitle(c.d); }
  }
  EXPECT_NO_THROW(CheckDecoder(spi(3, 4, 6, 5)));
  // Titles count channels from 1, so the zero-based 3, 4, 6, 5 read as 4, 5, 7, 6.
  EXPECT_EQ(DecoderTitle(spi(3, 4, 6, 5)), "SPI (CS 4, SCK 5, MISO 7, MOSI 6)");
  EXPECT_EQ(DecoderTitle(uart(0, 115200, 8)), "RS232 (通道1, 115200)");
}

TEST(AnnotationSources, OnTheExternalClockI2cRunsAndRs232NeedsAPeriod) {
  Wave w(1000);
  I2cWriter m{w, 0, 1, 10, 50};
  m.Start();
  m.Byte(0xA0, true);
  m.Stop();
  BuiltinDecoder i2c;
  i2c.What = BuiltinDecoder::Kind::I2c;
  EXPECT_FALSE(NeedsTimeBase(i2c));
  // A period of 0 stands for the external clock. I2C follows the order of the edges on its two
  // lines and needs no durations.
  EXPECT_EQ(RunDecoder(i2c, w.s, 0)->Count(0), 4u);  // start, address, ACK, stop
  BuiltinDecoder uart;
  EXPECT_TRUE(NeedsTimeBase(uart));
  // A bit's length in samples comes from the baud rate and the sample period, so without a period
  // RS232 cannot be decoded. This is a ConversionError, unlike the DecodeRefused of a bad setup.
  EXPECT_THROW(RunDecoder(uart, w.s, 0), ConversionError);
}

}  // namespace
}  // namespace zv
