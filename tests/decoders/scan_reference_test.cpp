// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The I2C and SPI scans skip the samples where nothing they watch changes;
// on random traffic they must give exactly what the rules give sample by
// sample.
#include <gtest/gtest.h>

#include <random>

#include "decoders/i2c.h"
#include "decoders/spi.h"

namespace zv {
namespace {

struct Span3 {
  // For I2C a byte's value sits above the kind, as value << 8; the other kinds leave those bits
  // zero.
  int kind;  // I2C: item kind; SPI: miso << 8 | mosi
  uint64_t a, b;
  bool operator==(const Span3&) const = default;
};

// The I2C steps, one sample at a time.
std::vector<Span3> I2cReference(const std::vector<uint16_t>& s, uint32_t begin, uint32_t end, int sclCh, int sdaCh) {
  using K = I2cItem::Kind;
  std::vector<Span3> out;
  auto scl = [&](uint32_t j) { return bool((s[j] >> sclCh) & 1); };
  auto sda = [&](uint32_t j) { return bool((s[j] >> sdaCh) & 1); };
  // 0 waits for a start and the SCL fall after it, 1 to 8 is the data bit in progress, 9 is the
  // acknowledge clock.
  int state = 0;
  bool pending = false, nack = false;
  unsigned value = 0;
  uint32_t byteStart = 0, ackIdx = 0;
  // Each step compares a sample with the one before it, so the first sample only supplies the
  // starting levels and can hold no event. The end is inclusive.
  for (uint32_t j = begin + 1; j <= end; ++j) {
    const bool ps = scl(j - 1), pd = sda(j - 1), c = scl(j), d = sda(j);
    // SCL must be high in both samples for an SDA change to count as a condition. A change of SDA
    // in the very sample where SCL rises or falls is therefore only data.
    const bool falls = ps && !c, rises = !ps && c, high = ps && c, dFalls = pd && !d, dRises = !pd && d;
    if (state == 0) {
      if (high && dFalls) {
        pending = true;
        out.push_back({int(K::Start), j, j});
      }
      // Bits are counted only from the first SCL fall after the start; until then another SDA fall
      // with SCL high is listed as a further start.
      if (pending && falls) {
        state = 1;
        value = 0;
        pending = false;
      }
    } else if (state <= 8) {
      if (falls) {
        // The eighth fall moves the state from 8 to 9 and ends the byte there, not at the eighth
        // rise where its last bit was read.
        if (++state == 9) out.push_back({int(K::Byte) | int(value << 8), byteStart, j});
      } else if (high && dRises) {
        // The bits gathered so far are dropped without a Byte item.
        out.push_back({int(K::Stop), j, j});
        state = 0;
      } else if (high && dFalls) {
        // Back to state 0 but with the start already pending, so the next SCL fall opens a new
        // byte.
        pending = true;
        out.push_back({int(K::ReStart), j, j});
        state = 0;
      } else if (rises) {
        // The state returns to 1 after an acknowledge with the old byte still in value, so it must
        // be cleared before the first bit is added.
        if (state == 1) {
          byteStart = j;
          value = 0;
        }
        // Most significant bit first: state 1 adds 0x80 and state 8 adds 1, so ones in states 1
        // and 3 give 0xA0.
        if (d) value += 1u << (8 - state);
      }
    } else {
      // State 9 is entered with SCL low, so the rise that sets nack and ackIdx comes before any
      // branch that lists this item.
      const Span3 ack{int(nack ? K::Nack : K::Ack), ackIdx, j};
      if (falls) {
        state = 1;
        out.push_back(ack);
      } else if (high && dRises) {
        out.push_back(ack);
        out.push_back({int(K::StopInAck), j, j});
        state = 0;
      } else if (high && dFalls) {
        out.push_back(ack);
        pending = true;
        out.push_back({int(K::ReStart), j, j});
        state = 0;
      } else if (rises) {
        nack = d;
        ackIdx = j;
      }
    }
  }
  return out;
}

// The SPI steps, one sample at a time.
std::vector<Span3> SpiReference(const std::vector<uint16_t>& s, uint32_t begin, uint32_t end, const SpiOptions& o) {
  std::vector<Span3> out;
  const uint16_t cs = uint16_t(1u << o.CsChannel), sck = uint16_t(1u << o.SckChannel);
  // The SCK level after the wanted edge, as a masked bit, so one comparison serves both edge
  // directions.
  const uint16_t edge = o.RisingEdge ? sck : 0;
  int bits = 0;
  unsigned mi = 0, mo = 0;
  uint32_t start = 0;
  uint16_t prev = uint16_t(s[begin] & sck);
  for (uint32_t j = begin + 1; j <= end; ++j) {
    const uint16_t w = s[j], k = uint16_t(w & sck);
    // CS high discards a part word, even when SCK has its edge in the same sample.
    if (w & cs) {
      bits = 0;
      mi = mo = 0;
    } else if (k == edge && prev != edge) {
      // For the third bit, bits is 2: the weight is 0x20 with the most significant bit first, 0x04
      // otherwise.
      const unsigned weight = o.MsbFirst ? 0x80u >> bits : 1u << bits;
      if ((w >> o.MisoChannel) & 1) mi += weight;
      if ((w >> o.MosiChannel) & 1) mo += weight;
      if (bits < 7) {
        if (bits == 0) start = j;
        ++bits;
      } else {
        bits = 0;
        out.push_back({int(mi << 8 | mo), start, j});
        mi = mo = 0;
      }
    }
    // Followed while CS is high too; a level kept from before would look like an edge at the first
    // sample after CS falls.
    prev = k;
  }
  return out;
}

// Channels 1-4 change about every changeEvery samples; channel 1 only one
// time in slowFirst (SPI's chip select).
std::vector<uint16_t> RandomTraffic(std::mt19937& rng, size_t n, int changeEvery, int slowFirst = 1) {
  std::vector<uint16_t> s(n);
  uint16_t w = uint16_t(rng());
  for (size_t i = 0; i < n; ++i) {
    // At most one channel flips per sample, so SCL and SDA never change together in this traffic.
    if (int(rng() % unsigned(changeEvery)) == 0) {
      const unsigned ch = rng() % 4;
      if (ch != 0 || int(rng() % unsigned(slowFirst)) == 0) w ^= uint16_t(1u << ch);
    }
    s[i] = w;
  }
  return s;
}

TEST(ScanReference, I2cMatchesTheRulesSampleBySample) {
  std::mt19937 rng(11);
  size_t items = 0;
  for (int round = 0; round < 40; ++round) {
    const auto s = RandomTraffic(rng, 3000 + rng() % 200, 1 + int(rng() % 4));
    // The cursors fall within 50 samples of either end, so a scan may begin in any mix of line
    // levels and must take them from its first sample.
    DecodeInput in{s, 20, RangeChoice::Cursors, uint32_t(rng() % 50), uint32_t(s.size() - 1 - rng() % 50)};
    const I2cResult r = DecodeI2c(in, {0, 1});
    std::vector<Span3> got;
    for (const I2cItem& i : r.Items)
      got.push_back({int(i.What) | (i.What == I2cItem::Kind::Byte ? i.Value << 8 : 0), i.Start, i.End});
    EXPECT_EQ(got, I2cReference(s, r.Range.Start, r.Range.End, 0, 1)) << round;
    // One line per item, plus the opening and closing lines.
    EXPECT_EQ(r.Lines.Size(), got.size() + 2);
    items += got.size();
  }
  // Guards against two empty lists agreeing with each other.
  EXPECT_GT(items, 2000u);  // the traffic holds plenty of conditions and bytes
}

TEST(ScanReference, SpiMatchesTheRulesSampleBySample) {
  std::mt19937 rng(12);
  size_t words = 0;
  for (int round = 0; round < 40; ++round) {
    // With 40, channel 1 flips in only about one of 160 changes; a chip select as busy as the
    // clock would rarely let eight edges pass.
    const auto s = RandomTraffic(rng, 3000 + rng() % 200, 1 + int(rng() % 3), 40);
    const SpiOptions o{0, 1, 2, 3, rng() % 2 == 0, rng() % 2 == 0};
    DecodeInput in{s, 20, RangeChoice::Cursors, uint32_t(rng() % 50), uint32_t(s.size() - 1 - rng() % 50)};
    const SpiResult r = DecodeSpi(in, o);
    std::vector<Span3> got;
    // Packed as SpiReference packs its words, MISO in the upper byte.
    for (const SpiWord& w : r.Words) got.push_back({int(w.Miso << 8 | w.Mosi), w.Start, w.End});
    EXPECT_EQ(got, SpiReference(s, r.Range.Start, r.Range.End, o)) << round;
    words += got.size();
  }
  EXPECT_GT(words, 500u);
}

}  // namespace
}  // namespace zv
