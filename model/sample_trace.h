// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window of the samples as a plot draws it: the words of [Start, End) of
// a sample store plus the word that closes the window at End. A painter asks
// which channels change in a range of it, for all 16 channels at once, from
// the store's summaries: a column of a billion-sample view costs no pass
// over its samples. The store is shared and never changed, so the picture
// stays the painted one until the next paint, whatever capture comes next.
#include <cstdint>
#include <memory>
#include <span>

#include "model/sample_store.h"

namespace zv {

class SampleTrace {
 public:
  // Samples [start, end) of store and the closing word; start < end <= the
  // store's length.
  static std::shared_ptr<const SampleTrace> Of(std::shared_ptr<const SampleStore> store, uint64_t start, uint64_t end,
                                               uint16_t closing);
  // The same over a store of words[0, end).
  static std::shared_ptr<const SampleTrace> Of(const uint16_t* words, uint64_t start, uint64_t end, uint16_t closing);

  uint64_t Start() const { return start_; }
  uint64_t End() const { return end_; }
  // The word at sample s, Start <= s <= End (End: the closing word).
  uint16_t At(uint64_t s) const { return s == end_ ? closing_ : store_->At(s); }
  // The channels that differ between two words of [from, to), Start <= from
  // < to <= End + 1.
  uint16_t ChangesIn(uint64_t from, uint64_t to) const;
  // True when some bit of mask differs between two words of [from, to).
  bool Changes(uint64_t from, uint64_t to, uint16_t mask) const { return (ChangesIn(from, to) & mask) != 0; }
  // The first sample s of from < s <= End at which a bit of mask changes, or
  // End + 1.
  uint64_t NextChange(uint64_t from, uint16_t mask) const;

 private:
  std::shared_ptr<const SampleStore> store_;
  uint64_t start_ = 0, end_ = 0;
  uint16_t closing_ = 0;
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
