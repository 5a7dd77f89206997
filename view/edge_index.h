// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the edges of a capture's channels lie, found without scanning the
// samples: a snapshot of the capture (SampleBuf[0..AddrEnd]) and, per
// channel, built the first time the channel is asked for, a bitmap of its
// levels (one bit a sample) and a summary bit per 64-sample word that holds
// an edge. The next or previous edge from any sample then costs a few word
// operations, however busy or quiet the channel is; the edges of a range
// are visited a word at a time. Memory: the snapshot (2 bytes a sample) plus
// about 1/8 byte a sample for each channel asked for.
//
// An edge is at sample e (1 <= e <= Last) when the channel's level at e
// differs from its level at e - 1.
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "model/capture.h"

namespace zv {

class EdgeIndex {
 public:
  static constexpr uint64_t kNone = UINT64_MAX;
  static constexpr int kChannelCount = 16;

  EdgeIndex() = default;
  // A snapshot of samples (samples.size() - 1 = AddrEnd); bit c of a word is
  // channel c (0..15). Empty: no capture.
  explicit EdgeIndex(std::span<const uint16_t> samples);
  // The samples 0..last of a capture, shared with it (no copy).
  EdgeIndex(CapturePtr capture, SamplePos last);

  bool Empty() const { return words_.empty(); }
  uint64_t Last() const { return uint64_t(words_.size() - 1); }  // AddrEnd
  int Level(int channel, uint64_t s) const { return (words_[s] >> channel) & 1; }

  // The first edge after s (e > s), kNone when there is none.
  uint64_t NextEdge(int channel, uint64_t s) const;
  // The last edge at or before s (e <= s), kNone when there is none.
  uint64_t PrevEdge(int channel, uint64_t s) const;

  // Calls visit(e, level) for every edge e in (from, to] in order, level
  // being the channel's level from e on. to is limited to Last.
  template <class Visit>
  void ForEachEdge(int channel, uint64_t from, uint64_t to, Visit&& visit) const;

 private:
  struct Bits {
    std::vector<uint64_t> level;    // bit s % 64 of word s / 64: the level at s; past Last the last level
    std::vector<uint64_t> summary;  // bit i % 64 of word i / 64: level word i holds an edge
  };
  const Bits& Of(int channel) const;
  // Edge bits of level word i (bit j: an edge at 64 i + j).
  static uint64_t EdgeWord(const Bits& b, size_t i) {
    const uint64_t carry = i == 0 ? (b.level[0] & 1) : (b.level[i - 1] >> 63);
    return b.level[i] ^ ((b.level[i] << 1) | carry);
  }
  // The first level word at or after i that holds an edge, or the word count.
  static size_t NextEdgeWord(const Bits& b, size_t i);
  // The last level word at or before i that holds an edge, or SIZE_MAX.
  static size_t PrevEdgeWord(const Bits& b, size_t i);

  CapturePtr capture_;               // holds the words
  std::span<const uint16_t> words_;  // samples 0..Last
  mutable std::array<Bits, kChannelCount> bits_;
};

template <class Visit>
void EdgeIndex::ForEachEdge(int channel, uint64_t from, uint64_t to, Visit&& visit) const {
  if (Empty()) return;
  if (to > Last()) to = Last();
  if (from >= to) return;
  const Bits& b = Of(channel);
  const uint64_t first = from + 1;
  const size_t lastWord = to / 64;
  for (size_t i = NextEdgeWord(b, first / 64); i <= lastWord; i = NextEdgeWord(b, i + 1)) {
    uint64_t edges = EdgeWord(b, i);
    if (i == first / 64) edges &= ~uint64_t(0) << (first % 64);
    if (i == lastWord && to % 64 != 63) edges &= (uint64_t(1) << (to % 64 + 1)) - 1;
    const uint64_t levels = b.level[i];
    while (edges != 0) {
      const int j = std::countr_zero(edges);
      edges &= edges - 1;
      visit(uint64_t(i * 64 + size_t(j)), int((levels >> j) & 1));
    }
  }
}

}  // namespace zv
