// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RS232 framing on messy lines: one row per kind of line (breaks, LIN
// headers, framing errors, short start bits, glitches, 4.34 samples a bit,
// a range starting inside back-to-back traffic), built by a small line
// generator that knows what it sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>

#include "decoders/uart.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

constexpr uint32_t kPeriod = 10;  // ns; the baud rate gives the samples per bit

// What a receiver should list: a character at its start bit's first low
// sample, or a missing stop bit (Value -1).
struct Sent {
  uint64_t Start;
  int Value;
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Sent& s) { return o << s.Start << ":" << s.Value; }

// An idle-high line on channel 0 and the characters put on it.
struct Line {
  double bit;
  int dataBits;
  test::Wave w;
  size_t at = 20;
  std::vector<Sent> sent;

  size_t Char(unsigned v, bool stop = true) {
    const size_t start = at;
    at = w.Uart(0, at, bit, v, dataBits, -1, stop);
    sent.push_back({uint32_t(start), stop ? int(v) : -1});
    return start;
  }
  void Text(const std::string& t) {
    for (char c : t) Char(uint8_t(c));
  }
  void Idle(double bits) { at += size_t(std::llround(bits * bit)); }
  // Low for `bits` bit times: one missing stop bit, listed once.
  void Break(double bits) {
    const auto n = size_t(std::llround(bits * bit));
    w.Set(0, at, at + n, false);
    sent.push_back({uint32_t(at), -1});
    at += n;
  }
  // The character's start bit begins `late` samples after its slot.
  void ShortStart(unsigned v, size_t late) {
    const size_t start = Char(v);
    w.Set(0, start, start + late, true);
    sent.back().Start = uint32_t(start + late);
  }
  // The sample at which bit k of the character starting at `start` is read
  // by a receiver: its middle.
  size_t Middle(size_t start, int k) const { return start + size_t(std::ceil(k * bit + (bit - 1) / 2)); }
};

struct Row {
  const char* name;
  double bit;
  std::function<void(Line&)> build;
  int dataBits = 8;
};

std::vector<Sent> Decoded(const Line& l, uint32_t first = 0) {
  DecodeInput in = l.w.Input(kPeriod);
  if (first > 0) {
    in.Range = RangeChoice::Cursors;
    in.Cursor1Pos = first;
    in.Cursor2Pos = uint32_t(l.w.s.size() - 1);
  }
  const UartOptions o{0, int32_t(std::llround(1e9 / kPeriod / l.bit)), UartParity::None, l.dataBits};
  std::vector<Sent> out;
  for (const UartItem& i : DecodeUart(in, o).Items) out.push_back({i.Start, i.StopBit ? int(i.Value) : -1});
  return out;
}

TEST(UartLines, EachLineGivesWhatWasSent) {
  const std::vector<Row> rows = {
      {"break of 30 bits, then traffic", 10,
       [](Line& l) {
         l.Char('A');
         l.Break(30);
         l.Idle(2);
         l.Text("UZ");
       }},
      {"LIN header: 13-bit break, delimiter, sync 0x55, identifier", 1e9 / kPeriod / 19200.0,
       [](Line& l) {
         l.Break(13);
         l.Idle(1);
         l.Char(0x55);
         l.Char(0xC1);
         l.Idle(3);
         l.Break(13);
         l.Idle(1);
         l.Char(0x55);
         l.Char(0x42);
       }},
      {"line low from the first sample (power-up) until traffic", 8.68,
       [](Line& l) {
         l.w.Set(0, 0, 400, false);
         l.at = 400;
         l.Idle(1);
         l.Text("ok");
       }},
      {"stop bit low after a high bit 7: a framing error, not a start bit", 10,
       [](Line& l) {
         l.Char(0xC1, false);
         l.Idle(1);
         l.Text("3x");
       }},
      {"framing errors inside traffic, a bit high after each", 17.36,
       [](Line& l) {
         l.Text("ab");
         l.Char(0x80, false);
         l.Idle(1);
         l.Text("cd");
         l.Char(0xFF, false);
         l.Idle(1);
         l.Char(0x0F, false);
         l.Idle(1);
         l.Text("ef");
       }},
      {"start bit 406 of 416.7 samples", 1e9 / kPeriod / 240000.0, [](Line& l) { l.ShortStart(0xF7, 11); }},
      {"start bit 81 of 86.8 samples", 86.8,
       [](Line& l) {
         l.ShortStart(0xF7, 6);
         l.ShortStart(0xF7, 6);
       }},
      {"start bit split by a one-sample glitch at its middle", 10,
       [](Line& l) {
         const size_t c = l.Char(0xF7);
         l.w.Set(0, l.Middle(c, 0), l.Middle(c, 0) + 1, true);
         const size_t d = l.Char(0x21);
         l.w.Set(0, d + 2, d + 3, true);
       }},
      {"one-sample glitches at the middle of data bits", 10,
       [](Line& l) {
         const size_t c = l.Char(0x0F);
         l.w.Set(0, l.Middle(c, 2), l.Middle(c, 2) + 1, false);  // in a high bit
         l.w.Set(0, l.Middle(c, 6), l.Middle(c, 6) + 1, true);   // in a low bit
         const size_t d = l.Char(0xA5);
         l.w.Set(0, l.Middle(d, 4) - 1, l.Middle(d, 4) + 1, true);  // two samples, under a quarter bit
       }},
      {"one-sample glitch at the middle of the stop bit", 10,
       [](Line& l) {
         const size_t c = l.Char(0x3E);
         l.w.Set(0, l.Middle(c, 9), l.Middle(c, 9) + 1, false);
         l.Char(0x3F);
       }},
      {"low pulses of up to half a bit on an idle line", 10,
       [](Line& l) {
         for (size_t n : {1, 2, 3, 5}) {
           l.w.Set(0, l.at, l.at + n, false);
           l.Idle(3);
         }
         l.Char(0x5A);
       }},
      {"4.34 samples a bit, back to back", 4.34, [](Line& l) { l.Text("Hello World!\r\n\x80\x7F\xFF"); }},
      {"4.34 samples a bit, 7 data bits", 4.34, [](Line& l) { l.Text("7 bits~"); }, 7},
      {"2 samples a bit, the fewest that decode", 2,
       [](Line& l) {
         l.Char(0x5A);
         l.Char(0xA5);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Line l{row.bit, row.dataBits, test::Wave(size_t(row.bit * 700)), 20, {}};
    row.build(l);
    EXPECT_EQ(Decoded(l), l.sent);
  }
}

// A range that starts inside back-to-back traffic (on a high or a low
// sample) misframes at first; the framing check finds misframed stop bits,
// and the decoder is back in step before the idle gap that would also put
// it right. From there every character is listed as sent.
TEST(UartLines, RangeStartingInsideBackToBackTrafficRecovers) {
  Line l{8.68, 8, test::Wave(6000), 20, {}};
  std::mt19937 rng(5);
  std::string text;
  for (int i = 0; i < 39; ++i) text.push_back(char(0x20 + rng() % 95));
  l.Text(text);
  const size_t gap = l.at;
  l.Idle(12);
  l.Text("after the gap");
  const std::vector<Sent> all = l.sent;
  for (size_t c = 1; c < 12; ++c) {
    for (int k = 1; k <= 8; ++k) {  // every data bit of characters 1 to 11
      const auto first = uint32_t(l.Middle(all[c].Start, k));
      const bool high = (l.w.s[first] & 1) != 0;
      SCOPED_TRACE(testing::Message() << "from " << first << (high ? " (high)" : " (low)"));
      const std::vector<Sent> got = Decoded(l, first);
      // Where our items first meet the sent characters and stay in step.
      size_t i = got.size(), k0 = all.size();
      while (i > 0) {
        const auto it = std::find(all.begin(), all.end(), got[i - 1]);
        if (it == all.end() || (k0 < all.size() && size_t(it - all.begin()) + 1 != k0)) break;
        k0 = size_t(it - all.begin());
        --i;
      }
      ASSERT_LT(k0, all.size()) << "never in step";
      EXPECT_EQ(k0 + (got.size() - i), all.size()) << "in step to the end";
      // Before that point: misframed items, the last of them a missing stop
      // bit; in step again inside the back-to-back run, before the gap.
      if (i > 0) { EXPECT_EQ(got[i - 1].Value, -1) << got[i - 1]; }
      EXPECT_LT(all[k0].Start, gap);
    }
  }
}

}  // namespace
}  // namespace zv
