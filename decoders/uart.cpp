// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/uart.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/errors.h"

namespace zv {

UartTiming UartTimingOf(int32_t baud, const SampleRate& rate) {
  if (baud <= 0 || !rate.HasTimeBase()) throw ConversionError("Floating point division by zero");
  UartTiming t;
  t.Nominal = rate.SamplesPerBit(baud);
  const auto whole = uint64_t(t.Nominal);
  t.BitLen = uint64_t(whole * 98.0 / 100.0);
  t.HalfBit = t.BitLen / 2;
  return t;
}

namespace {

// The first sample in j..end with the channel at the level `low`, or
// end + 1; eight samples a step.
uint64_t FindLevel(const uint16_t* s, uint64_t j, uint64_t end, uint16_t mask, bool low) {
  uint64_t i = j;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi16(short(mask));
  const unsigned flip = low ? 0u : 0xFFFFu;  // two bits a word
  for (; i + 7 <= end; i += 8) {
    const __m128i x = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), m);
    const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, _mm_setzero_si128()))) ^ flip;
    if (hits != 0) return uint64_t(i + unsigned(std::countr_zero(hits) >> 1));
  }
#endif
  for (; i <= end; ++i)
    if (((s[i] & mask) == 0) == low) return uint64_t(i);
  return uint64_t(i);
}

// How many samples in a..b have the channel low.
uint64_t CountLow(const uint16_t* s, uint64_t a, uint64_t b, uint16_t mask) {
  uint64_t i = a, n = 0;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi16(short(mask));
  while (i + 7 <= b) {
    // Eight 16-bit counters (a low lane compares to -1), emptied before
    // they can wrap.
    __m128i counts = _mm_setzero_si128();
    for (int k = 0; k < 8192 && i + 7 <= b; ++k, i += 8) {
      const __m128i x = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), m);
      counts = _mm_sub_epi16(counts, _mm_cmpeq_epi16(x, _mm_setzero_si128()));
    }
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    for (uint16_t c : lanes) n += c;
  }
#endif
  for (; i <= b; ++i) n += (s[i] & mask) == 0;
  return n;
}

// The channel's samples as one array: scanned eight at a time.
class FlatLine {
 public:
  FlatLine(const uint16_t* s, uint16_t mask) : s_(s), mask_(mask) {}
  bool Low(uint64_t j) const { return (s_[j] & mask_) == 0; }
  // The first sample in j..end at the level `low`, or end + 1.
  uint64_t Find(uint64_t j, uint64_t end, bool low) const { return FindLevel(s_, j, end, mask_, low); }
  uint64_t CountLow(uint64_t a, uint64_t b) const { return zv::CountLow(s_, a, b, mask_); }
  // The first high sample in j..end - 1, or end (a step or two at most).
  uint64_t HighFrom(uint64_t j, uint64_t end) const {
    while (j < end && Low(j)) ++j;
    return j;
  }
  // Whether m lies in a run of its level, cut to begin..end, shorter than
  // glitch + 1 samples with the other level on both sides inside
  // begin..end.
  bool Glitch(uint64_t m, uint64_t begin, uint64_t end, uint64_t glitch) const {
    const bool low = Low(m);
    uint64_t a = m, b = m;
    while (b - a < glitch && a > begin && Low(a - 1) == low) --a;
    while (b - a < glitch && b < end && Low(b + 1) == low) ++b;
    return b - a < glitch && a != begin && b != end;
  }

 private:
  const uint16_t* s_;
  uint16_t mask_;
};

// The channel in a store by blocks: every search goes from change to
// change, so an idle line is passed over a block at a time.
class StoreLine {
 public:
  StoreLine(const SampleStore& s, uint16_t mask) : s_(s), mask_(mask) {}
  bool Low(uint64_t j) const { return (s_.At(j) & mask_) == 0; }
  uint64_t Find(uint64_t j, uint64_t end, bool low) const {
    if (j > end || Low(j) == low) return j;
    return s_.NextChange(j, end, mask_);  // one channel: its next change is the other level
  }
  uint64_t CountLow(uint64_t a, uint64_t b) const {
    uint64_t n = 0, from = a;
    bool low = Low(a);
    s_.ForEachChange(a, b, mask_, [&](uint64_t k, uint16_t w) {
      if (low) n += k - from;
      from = k;
      low = (w & mask_) == 0;
    });
    return low ? n + (b - from + 1) : n;
  }
  uint64_t HighFrom(uint64_t j, uint64_t end) const { return std::min(Find(j, end, false), end); }
  bool Glitch(uint64_t m, uint64_t begin, uint64_t end, uint64_t glitch) const {
    const uint64_t a = std::max(s_.PrevChange(m, mask_), begin);  // where m's run starts
    const uint64_t b = std::min(s_.NextChange(m, end, mask_) - 1, end);
    return b - a < glitch && a != begin && b != end;
  }

 private:
  const SampleStore& s_;
  uint16_t mask_;
};

// The character being received.
struct Char {
  uint64_t Start = 0;  // the first low sample of its start bit
  uint64_t LowBits = 0;
  uint16_t Value = 0;
};

// Bit positions count from the start bit's first low sample f: bit k
// (0 = start, then data, parity, stop) fills [f + round(k * Nominal),
// f + round((k + 1) * Nominal)) and is read at its middle sample,
// f + ceil(k * Nominal + (Nominal - 1) / 2). A run of the other level
// shorter than a quarter bit around that sample is a glitch, not the bit.
template <class Line>
class UartScan {
 public:
  UartScan(const Line& line, const DecodeInput& in, const UartOptions& opt, const UartTiming& t, UartResult& r)
      : line_(line), period_(in.Rate), t_(t), r_(r) {
    dataBits_ = opt.DataBits;
    parity_ = opt.Parity != UartParity::None;
    stop_ = dataBits_ + (parity_ ? 1 : 0) + 1;
    // Whole-number figures of up to 12 bits of at most 2^32 samples: exact
    // in a double, and they fit 64 bits.
    for (int k = 0; k <= stop_; ++k) mid_[k] = uint64_t(std::ceil(k * t.Nominal + (t.Nominal - 1) / 2 - 1e-9));
    stopSlot_ = uint64_t(std::llround(stop_ * t.Nominal));
    stopLen_ = uint64_t(std::llround((stop_ + 1) * t.Nominal)) - stopSlot_;
    maxGlitch_ = uint64_t(std::ceil(t.Nominal / 4 - 1e-9)) - 1;
  }

  void Run(uint64_t begin, uint64_t end) {
    if (t_.BitLen == 0) return;  // above half the sampling rate: no start bit can be read
    begin_ = begin;
    end_ = end;
    // A line low at the start of the range is inside a character (or a
    // break): the first start bit follows a high sample.
    bool needHigh = true;
    uint64_t j = begin;
    for (;;) {
      if (needHigh) j = line_.Find(j, end, false);
      if (j <= end) j = line_.Find(j, end, true);
      if (j > end) return;
      const uint64_t f = j;
      if (uint64_t(f) + mid_[stop_] > end) return;  // cut off by the range end
      if (!LowAt(uint64_t(f + mid_[0]))) {          // high at its middle: no start bit
        j = uint64_t(f + mid_[0]);
        needHigh = true;
        continue;
      }
      Char c{f, 1, 0};
      for (int n = 1; n <= dataBits_; ++n) {
        if (LowAt(uint64_t(f + mid_[n]))) ++c.LowBits;
        else c.Value = uint16_t(c.Value | (1u << (n - 1)));
      }
      if (parity_ && LowAt(uint64_t(f + mid_[stop_ - 1]))) ++c.LowBits;
      const auto stopAt = uint64_t(f + mid_[stop_]);
      if (LowAt(stopAt)) {
        // No stop bit (a framing error or a break): the next start bit
        // follows the line's return to high, however long it stays low.
        Missing(c, stopAt);
        j = stopAt + 1;
        needHigh = true;
        continue;
      }
      j = EndOfStop(f, stopAt);
      Normal(c, j);
      ++j;
      needHigh = false;
    }
  }

 private:
  bool Low(uint64_t j) const { return line_.Low(j); }

  // The level at sample m: its own, unless m lies in a run shorter than a
  // quarter bit with the other level on both sides.
  bool LowAt(uint64_t m) const {
    const bool low = Low(m);
    if (maxGlitch_ == 0) return low;
    return line_.Glitch(m, begin_, end_, maxGlitch_) ? !low : low;
  }

  // The character's last sample once its stop bit was high at its middle:
  // the stop bit lasts one bit from its first high sample, unless the next
  // start bit (or the range end) comes first.
  uint64_t EndOfStop(uint64_t f, uint64_t stopAt) const {
    const uint64_t firstHigh = std::min(line_.Find(uint64_t(f + stopSlot_), end_, false), end_);
    const uint64_t j = line_.HighFrom(stopAt, end_);  // past a tolerated glitch at the middle
    const auto last = uint64_t(std::min<uint64_t>(uint64_t(firstHigh) + stopLen_, end_));
    if (j >= last) return j;
    return line_.Find(j + 1, last, true) - 1;  // the sample before the next low one, or last
  }

  void Normal(const Char& c, uint64_t charEnd) {
    const uint64_t lowSamples = line_.CountLow(c.Start, charEnd);
    const uint64_t baud = period_.BaudOf(lowSamples, c.LowBits);
    const auto entry = int32_t(r_.Spans.size());
    Listing& l = r_.Lines;
    LineWriter(l).Pos(c.Start, period_).Put("：开始").End(entry);
    LineWriter(l).Pos(charEnd, period_).Put("：结束").End(entry);
    LineWriter(l).Put("数据：0x").Hex(c.Value, 2).End(entry);
    LineWriter(l).Put("实际波特率：").Dec(baud).End(entry);
    r_.Spans.push_back({c.Start, charEnd});
    r_.Items.push_back({c.Start, charEnd, c.Value, true, baud});
  }

  void Missing(const Char& c, uint64_t charEnd) {
    const auto entry = int32_t(r_.Spans.size());
    Listing& l = r_.Lines;
    LineWriter(l).Pos(c.Start, period_).Put("：开始").End(entry);
    LineWriter(l).Pos(charEnd, period_).Put("：结束").End(entry);
    l.Add(kTextUartNoStop, entry);
    r_.Spans.push_back({c.Start, charEnd});
    r_.Items.push_back({c.Start, charEnd, 0, false, 0});
  }

  Line line_;
  SampleRate period_;
  UartTiming t_;
  UartResult& r_;
  uint64_t begin_ = 0, end_ = 0;
  int dataBits_ = 8;
  bool parity_ = false;
  int stop_ = 9;           // the stop bit's number
  uint64_t mid_[12] = {};  // bit k's middle sample, from the start bit's first
  uint64_t stopSlot_ = 0;  // where the stop bit's slot begins, from the same
  uint64_t stopLen_ = 0;
  uint64_t maxGlitch_ = 0;  // longest run shorter than a quarter bit
};

}  // namespace

void DecodeUart(const DecodeInput& in, const UartOptions& opt, UartResult& r) {
  if (opt.Channel < 0 || opt.Channel > 15) throw std::invalid_argument("RS232 channel must be 0..15");
  if (opt.DataBits < 6 || opt.DataBits > 9) throw std::invalid_argument("RS232 data bits must be 6..9");
  const UartTiming t = UartTimingOf(opt.Baud, in.Rate);
  r.Items.clear();
  if (!BeginDecode(in, r)) return;
  const SampleRate& period = in.Rate;
  LineWriter(r.Lines).Pos(r.Range.Start, period).Put("：解码开始").End(Listing::kNoEntry);
  const auto mask = uint16_t(1u << opt.Channel);
  if (const uint16_t* s = in.Samples.Flat())
    UartScan<FlatLine>(FlatLine(s, mask), in, opt, t, r).Run(r.Range.Start, r.Range.End);
  else UartScan<StoreLine>(StoreLine(in.Samples.Store(), mask), in, opt, t, r).Run(r.Range.Start, r.Range.End);
  LineWriter(r.Lines).Pos(r.Range.End, period).Put("：解码结束").End(Listing::kNoEntry);
}

UartResult DecodeUart(const DecodeInput& in, const UartOptions& opt) {
  UartResult r;
  DecodeUart(in, opt, r);
  return r;
}

}  // namespace zv
