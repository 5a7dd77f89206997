// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoders read a capture kept as one array with their own scans and a
// capture kept by blocks change by change: over the same words both must
// give the same lines and spans, whatever the range, with traffic across
// block edges, glitches, a break, an idle block and a dense one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "model/sample_store.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

constexpr size_t kBlock = size_t(SampleStore::kBlockSize);
constexpr uint32_t kPeriod = 1000;  // 1 MHz

// Channel bits of mask from piece, placed at sample `at` of s.
void Paste(std::vector<uint16_t>& s, const test::Wave& piece, size_t at, uint16_t mask) {
  for (size_t i = 0; i < piece.s.size() && at + i < s.size(); ++i)
    s[at + i] = uint16_t((s[at + i] & ~mask) | (piece.s[i] & mask));
}

// RS232 on channel 0 (13.7 samples a bit, now and then no stop bit), I2C on
// 1 (SCL) and 2 (SDA), SPI on 3..6 (CS, SCK, MISO, MOSI); block 2 idle,
// block 3 noise on channels 8..15 and a clock on 7.
std::vector<uint16_t> Traffic() {
  std::mt19937 rng(25);
  std::vector<uint16_t> s(5 * kBlock + 1234, 0xFFFF);
  const size_t starts[] = {100,
                           9000,
                           30000,
                           kBlock - 300,
                           kBlock + 20000,
                           2 * kBlock - 2500,
                           3 * kBlock + 100,
                           3 * kBlock + 30000,
                           4 * kBlock - 700,
                           4 * kBlock + 5000,
                           4 * kBlock + 40000,
                           5 * kBlock - 900};
  for (size_t n = 0; n < std::size(starts); ++n) {
    const size_t at = starts[n];
    if (n % 3 == 0) {
      test::Wave p(2200);
      size_t t = 5;
      for (int k = 0; k < 12; ++k) {
        const size_t f = t;
        t = p.Uart(0, t, 13.7, rng() & 0xFF, 8, -1, rng() % 6 != 0) + rng() % 30;
        // A run of 1..4 samples of the other level around a bit's middle:
        // up to 3 is a glitch at this rate, 4 is the bit.
        const size_t mid = f + size_t(std::ceil((rng() % 10) * 13.7 + 6.35)), len = 1 + rng() % 4;
        for (size_t i = mid - rng() % len, e = i + len; i < e; ++i) p.s[i] ^= 0x0001;
      }
      Paste(s, p, at, 0x0001);
    } else if (n % 3 == 1) {
      test::Wave p(2600);
      test::I2cWriter m{p, 1, 2, 3, 4};
      m.Start();
      for (int k = 0; k < 6; ++k) m.Byte(rng() & 0xFF, rng() % 5 != 0);
      if (rng() % 2) {
        m.Start();  // a repeated start
        m.Byte(rng() & 0xFF, true);
      }
      m.Stop();
      Paste(s, p, at, 0x0006);
    } else {
      test::Wave p(1500);
      test::SpiWriter m{p, 3, 4, 5, 6, 3, 2};
      m.Select(true);
      for (int k = 0; k < 10; ++k) m.Word(rng() & 0xFF, rng() & 0xFF, k == 9 ? 5 : 8);
      m.Select(false);
      Paste(s, p, at, 0x0078);
    }
  }
  // Glitches of 1..4 samples on the protocol channels, away from the idle block.
  for (int g = 0; g < 300; ++g) {
    size_t at = rng() % s.size();
    if (at / kBlock == 2) continue;
    const auto bit = uint16_t(1u << (rng() % 7));
    for (size_t i = at, e = at + 1 + rng() % 4; i < e && i < s.size(); ++i) s[i] ^= bit;
  }
  // A glitch on the first and the last sample of a block, and a break.
  s[kBlock] ^= 0x0001;
  s[2 * kBlock - 1] ^= 0x0001;
  for (size_t i = 4 * kBlock + 20000; i < 4 * kBlock + 20400; ++i) s[i] &= 0xFFFE;
  for (size_t i = 3 * kBlock; i < 4 * kBlock; ++i)
    s[i] = uint16_t((s[i] & 0x007F) | (rng() & 0xFF00) | ((i / 3) & 1) << 7);
  return s;
}

template <class R>
void ExpectSame(const R& flat, const R& blocks, const std::string& what) {
  EXPECT_EQ(flat.Refused, blocks.Refused) << what;
  EXPECT_EQ(flat.Range, blocks.Range) << what;
  EXPECT_EQ(flat.Spans, blocks.Spans) << what;
  EXPECT_EQ(flat.Lines.Lines(), blocks.Lines.Lines()) << what;
}

TEST(DecoderStoreForms, EveryDecoderGivesTheSameFromOneArrayAndFromBlocks) {
  const std::vector<uint16_t> words = Traffic();
  const auto flat = std::make_shared<const SampleStore>(SampleStore::Flat(words));
  const auto blocks = std::make_shared<const SampleStore>(SampleStore::Of(words));
  ASSERT_FALSE(blocks->IsFlat());
  const uint64_t last = words.size() - 1;
  struct Range {
    RangeChoice choice;
    uint64_t c1, c2;
  };
  const Range ranges[] = {
      {RangeChoice::All, 0, 0},
      {RangeChoice::Cursors, kBlock - 137, 3 * kBlock + 4000},  // starting inside a character
      {RangeChoice::Cursors, 4 * kBlock + 40500, kBlock + 20100},
      {RangeChoice::Cursors, 2 * kBlock + 10, 2 * kBlock + 20},  // inside the idle block
      {RangeChoice::Cursors, 5 * kBlock - 850, 9 * kBlock},      // a cursor past the end
  };
  const UartOptions uarts[] = {{0, 73000, UartParity::None, 8},
                               {0, 73000, UartParity::Even, 7},
                               {0, 250000, UartParity::None, 8},  // four samples a bit: no glitch tolerance
                               {7, 166667, UartParity::Odd, 9}};
  const SpiOptions spis[] = {{3, 4, 5, 6, true, true}, {3, 4, 5, 6, false, false}, {8, 9, 10, 11, true, true}};
  const I2cOptions i2cs[] = {{1, 2}, {2, 1}, {8, 9}};
  size_t uartItems = 0, i2cItems = 0, spiWords = 0;
  // The samples up to `last`, and a capture holding words past its last
  // sample: the decoders read none of those.
  for (const uint64_t end : {last, last - 100}) {
    for (const Range& rg : ranges) {
      const std::string what = "range " + std::to_string(rg.c1) + ".." + std::to_string(rg.c2) + " of " +
                               std::to_string(end + 1) + " samples";
      DecodeInput a{DecodeSamples(flat, end), kPeriod, rg.choice, rg.c1, rg.c2};
      DecodeInput b{DecodeSamples(blocks, end), kPeriod, rg.choice, rg.c1, rg.c2};
      ASSERT_NE(a.Samples.Flat(), nullptr);
      ASSERT_EQ(b.Samples.Flat(), nullptr);
      for (const UartOptions& o : uarts) {
        const UartResult ra = DecodeUart(a, o);
        ExpectSame(ra, DecodeUart(b, o),
                   what + ", RS232 on " + std::to_string(o.Channel) + " at " + std::to_string(o.Baud));
        uartItems += ra.Items.size();
      }
      for (const I2cOptions& o : i2cs) {
        const I2cResult ra = DecodeI2c(a, o);
        ExpectSame(ra, DecodeI2c(b, o), what + ", I2C on " + std::to_string(o.SclChannel));
        i2cItems += ra.Items.size();
      }
      for (const SpiOptions& o : spis) {
        const SpiResult ra = DecodeSpi(a, o);
        ExpectSame(ra, DecodeSpi(b, o), what + ", SPI on " + std::to_string(o.CsChannel));
        spiWords += ra.Words.size();
      }
      ExpectSame(MeasureFrequencies(a), MeasureFrequencies(b), what + ", frequencies");
    }
  }
  // The traffic decodes to items, not only to headers and footers.
  EXPECT_GT(uartItems, 100u);
  EXPECT_GT(i2cItems, 100u);
  EXPECT_GT(spiWords, 50u);
}

TEST(DecoderStoreForms, TheCaptureItselfIsReadNotACopy) {
  auto c = std::make_shared<Capture>();
  c->SetStore(SampleStore::Of(Traffic()));
  c->AddrEnd = c->Held() - 1;
  const CapturePtr cap = std::move(c);
  const DecodeSamples s = DecodeSamples::Of(cap, cap->AddrEnd);
  EXPECT_EQ(s.Size(), cap->Length());
  EXPECT_EQ(&s.Store(), &cap->Store);
  EXPECT_EQ(cap.use_count(), 2);  // the decode's samples keep the capture
  EXPECT_TRUE(DecodeSamples::Of(nullptr, 5).Empty());
}

}  // namespace
}  // namespace zv
