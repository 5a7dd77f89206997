// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window of the sample memory as a plot draws it: a copy of the words of
// [Start, End) plus the word that closes the window at End, and a summary of
// every block of kBlockWords words (the AND and the OR of its words) from
// which a painter tells, for all 16 channels at once, whether a channel
// changes anywhere in a range without reading its words. One trace is shared
// by the channel rows of one paint; it is a snapshot, so the picture stays
// the painted one until the next paint, whatever happens to the memory.
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

class SampleTrace {
 public:
  static constexpr uint64_t kBlockWords = 16;

  // words[start, end) and the closing word; start < end.
  static std::shared_ptr<const SampleTrace> Of(const uint16_t* words, uint64_t start, uint64_t end, uint16_t closing);

  uint64_t Start() const { return start_; }
  uint64_t End() const { return end_; }
  // The word at sample s, Start <= s <= End (End: the closing word).
  uint16_t At(uint64_t s) const { return words_[s - start_]; }
  // AND and OR of the words of samples [from, to), Start <= from < to <= End + 1.
  void Range(uint64_t from, uint64_t to, uint16_t& andAll, uint16_t& orAll) const;
  // True when some bit of mask differs between two words of [from, to).
  bool Changes(uint64_t from, uint64_t to, uint16_t mask) const {
    uint16_t a, o;
    Range(from, to, a, o);
    return ((a ^ o) & mask) != 0;
  }
  // True when the kBlockWords samples from s (s - Start a multiple of
  // kBlockWords, s + kBlockWords <= End + 1) all hold the word w.
  bool BlockIs(uint64_t s, uint16_t w) const {
    const size_t k = (s - start_) / kBlockWords;
    return blockAnd_[k] == w && blockOr_[k] == w;
  }

 private:
  uint64_t start_ = 0, end_ = 0;
  std::vector<uint16_t> words_;     // End - Start + 1 words
  std::vector<uint16_t> blockAnd_;  // block k: words [k * kBlockWords, (k + 1) * kBlockWords)
  std::vector<uint16_t> blockOr_;
};

// A channel row drawn from a trace: the line that joins the points a level
// trace of the channel's bit has: (Start, level), then at every sample s in
// (Start, End] where the level changes a vertical edge (s, old), (s, new),
// and (End, level) when the level does not change at End. Levels are drawn
// at Low (0) and Low + 1 (1).
struct SampleLine {
  std::shared_ptr<const SampleTrace> Trace;
  uint16_t Mask = 0;
  double Low = 0;

  int Level(uint64_t s) const { return (Trace->At(s) & Mask) ? 1 : 0; }
  double Y(int level) const { return Low + level; }
};

}  // namespace zv
