// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/spi.h"

#include <stdexcept>

#include "decoders/changes.h"

namespace zv {

namespace {

// w by value: the scan keeps its word in registers.
void AddWord(SpiResult& r, const SampleRate& period, SpiWord w) {
  const auto entry = int32_t(r.Spans.size());
  Listing& l = r.Lines;
  LineWriter(l).Put("Data Start:").Pos(w.Start, period).End(entry);
  LineWriter(l).Put("Data End:").Pos(w.End, period).End(entry);
  LineWriter(l).Put("MISO = 0x").Hex(w.Miso, 2).End(entry);
  LineWriter(l).Put("MOSI = 0x").Hex(w.Mosi, 2).End(entry);
  r.Spans.push_back({w.Start, w.End});
  r.Words.push_back(w);
}

// The words of the range: walk(begin, end, mask, step) calls
// step(j, before, word) at every change of mask, over one array or a store
// by blocks (a function of each, its state its own).
template <class Walk>
void Scan(const SpiOptions& opt, SpiResult& r, const SampleRate& period, SampleRange range, Walk&& walk) {
  const auto cs = uint16_t(1u << opt.CsChannel), sck = uint16_t(1u << opt.SckChannel);
  const auto miso = uint16_t(1u << opt.MisoChannel), mosi = uint16_t(1u << opt.MosiChannel);
  const uint16_t edgeLevel = opt.RisingEdge ? sck : 0;
  const uint16_t watch = uint16_t(cs | sck);
  // Only a change of CS or SCK can start, end or extend a word: CS high
  // resets (again and again while it stays high), and an edge needs SCK to
  // change.
  int bitCount = 0;
  SpiWord w;
  const auto step = [&](uint64_t j, uint16_t before, uint16_t word) {
    const uint16_t cur = uint16_t(word & watch);
    if (cur & cs) {
      bitCount = 0;
      w.Miso = w.Mosi = 0;
      return;
    }
    const uint16_t level = uint16_t(cur & sck);
    if (level != edgeLevel || uint16_t(before & sck) == edgeLevel) return;
    const unsigned weight = opt.MsbFirst ? 0x80u >> bitCount : 1u << bitCount;
    if (word & miso) w.Miso = uint8_t(w.Miso + weight);
    if (word & mosi) w.Mosi = uint8_t(w.Mosi + weight);
    if (bitCount < 7) {
      if (bitCount == 0) w.Start = j;
      ++bitCount;
    } else {
      bitCount = 0;
      w.End = j;
      AddWord(r, period, w);
      w.Miso = w.Mosi = 0;
    }
  };
  walk(range.Start, range.End, watch, step);
}

}  // namespace

void DecodeSpi(const DecodeInput& in, const SpiOptions& opt, SpiResult& r) {
  for (int c : {opt.CsChannel, opt.SckChannel, opt.MisoChannel, opt.MosiChannel})
    if (c < 0 || c > 15) throw std::invalid_argument("SPI channels must be 0..15");
  const auto cs = uint16_t(1u << opt.CsChannel), sck = uint16_t(1u << opt.SckChannel);
  const auto miso = uint16_t(1u << opt.MisoChannel), mosi = uint16_t(1u << opt.MosiChannel);
  if ((cs & sck & miso & mosi) != 0) throw DecodeRefused(kTextSpiSameChannel);
  r.Words.clear();
  if (!BeginDecode(in, r)) return;
  const SampleRate& period = in.Rate;
  const SampleRange range = r.Range;
  LineWriter(r.Lines).Put("解码开始：").Pos(range.Start, period).End(0);
  r.Spans.push_back({range.Start, range.End});
  if (const uint16_t* s = in.Samples.Flat()) {
    // One array: a plain pass, which beats skipping at SPI's edge density.
    Scan(opt, r, period, range, [s](uint64_t begin, uint64_t end, uint16_t mask, auto&& step) {
      uint16_t prev = uint16_t(s[begin] & mask);
      for (uint64_t j = begin + 1;; ++j) {
        while (j <= end && uint16_t(s[j] & mask) == prev) ++j;  // a loop of its own: the common case
        if (j > end) break;
        step(j, prev, s[j]);
        prev = uint16_t(s[j] & mask);
      }
    });
  } else {
    Scan(opt, r, period, range, [&st = in.Samples.Store()](uint64_t begin, uint64_t end, uint16_t mask, auto&& step) {
      ForEachStep(st, begin, end, mask, step);
    });
  }
  LineWriter(r.Lines).Put("解码结束：").Pos(range.End, period).End(0);
}

SpiResult DecodeSpi(const DecodeInput& in, const SpiOptions& opt) {
  SpiResult r;
  DecodeSpi(in, opt, r);
  return r;
}

}  // namespace zv
