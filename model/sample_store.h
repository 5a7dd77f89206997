// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Samples kept by what they cost: a capture is cut into blocks of 65,536
// samples, and each block is stored as the cheapest of one constant word (no
// change in it), its changes (offset and word, for a sparse block) or its raw
// words (a dense one). Real long captures are mostly idle, so the store grows
// with their edges; a capture toggling on every sample costs its 2 bytes a
// sample and a fraction of a percent more.
//
// Every block keeps a summary (its first and last word, the channels that
// change in it) and, unless it is constant, the channels that change in each
// of its 256-sample cells; a tree over the blocks ORs their summaries. So the
// channels that change between any two samples are known at a cost that does
// not grow with the samples between them: a plot column, an overview strip
// or an edge search over a billion samples reads summaries, not samples.
//
// A short capture (the analyser's 512K, anything up to kFlatMost words) may
// instead be kept flat: its words as one array, read by index and scanned,
// which at that size is as fast as any summary. Both forms answer the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace zv {

class SampleStore {
 public:
  static constexpr unsigned kBlockBits = 16;
  static constexpr uint64_t kBlockSize = uint64_t(1) << kBlockBits;
  static constexpr unsigned kCellBits = 8;
  static constexpr unsigned kCellSize = 1u << kCellBits;

  static constexpr uint64_t kFlatMost = uint64_t(1) << 20;

  // The store of words (at least one), by blocks.
  static SampleStore Of(std::span<const uint16_t> words);
  // The words as one flat array (any number).
  static SampleStore Flat(std::vector<uint16_t> words);
  // Flat up to kFlatMost words, by blocks above.
  static SampleStore Fitting(std::span<const uint16_t> words);

  bool IsFlat() const { return flat_; }
  // The flat array (IsFlat() only): for code that builds a capture in place.
  std::vector<uint16_t>& FlatWords() { return words_; }
  const std::vector<uint16_t>& FlatWords() const { return words_; }

  uint64_t Length() const { return flat_ ? words_.size() : length_; }
  uint16_t At(uint64_t k) const;
  // Copies samples first .. first + out.size() - 1 into out.
  void Read(uint64_t first, std::span<uint16_t> out) const;
  // The channels that change at some sample k of first < k <= last, that is
  // where sample k differs from sample k - 1 (0 when first >= last).
  uint16_t ChangesIn(uint64_t first, uint64_t last) const;
  // Calls f(k, word) for every sample k of first < k <= last at which a
  // channel of mask changes, in order. An f that returns bool stops the walk
  // by returning false.
  template <class F>
  void ForEachChange(uint64_t first, uint64_t last, uint16_t mask, F&& f) const;
  // The first sample k of from < k <= last at which a channel of mask
  // changes, or last + 1 when there is none.
  uint64_t NextChange(uint64_t from, uint64_t last, uint16_t mask) const;
  // The last sample k of 0 < k <= from at which a channel of mask changes,
  // or 0 when there is none.
  uint64_t PrevChange(uint64_t from, uint16_t mask) const;
  // The bytes the store holds (its blocks, their summaries and the tree).
  size_t Bytes() const;
  // The most bytes a store by blocks of samples samples holds when at most
  // changes of them differ from the sample before: what a reader checks
  // against the memory there is before it builds one. With no changes, the
  // least any store of that length holds.
  static uint64_t MostBytes(uint64_t samples, uint64_t changes);

 private:
  friend class SampleStoreBuilder;
  enum class Kind : uint8_t { Constant, Sparse, Dense };
  struct Change {
    uint16_t Offset;  // in the block
    uint16_t Word;    // the word from Offset on
  };
  struct Block {
    Kind Type = Kind::Constant;
    uint16_t First = 0, Last = 0;
    uint16_t Inside = 0;               // channels changing at an offset > 0 of the block
    uint32_t Size = 0;                 // samples in the block (kBlockSize but for the last)
    std::vector<Change> Changes;       // Sparse
    std::vector<uint16_t> Words;       // Dense
    std::vector<uint16_t> CellInside;  // not Constant: channels changing at an offset > 0 of each cell
  };

  void AddBlock(std::span<const uint16_t> words);
  void AddConstantBlock(uint16_t word);
  static size_t BlockBytes(const Block& bl);
  void BuildTree();
  // Changes at sample k of block b with lo <= offset of k <= hi, the block's
  // first sample against the previous block's last included.
  uint16_t ChangesInBlock(size_t b, uint32_t lo, uint32_t hi) const;
  uint16_t CellChanges(const Block& bl, uint32_t lo, uint32_t hi) const;
  // Changes at the first sample of block b (0 for the first block).
  uint16_t AtStart(size_t b) const { return b == 0 ? 0 : uint16_t(blocks_[b].First ^ blocks_[b - 1].Last); }
  uint16_t BlockChanges(size_t b) const { return uint16_t(blocks_[b].Inside | AtStart(b)); }
  uint16_t TreeChanges(size_t from, size_t to) const;  // blocks from..to, both inclusive

  bool flat_ = false;
  std::vector<uint16_t> words_;  // flat_: every word
  std::vector<Block> blocks_;
  std::vector<uint16_t> tree_;  // OR tree over BlockChanges, leaves at [leaves_, 2 * leaves_)
  size_t leaves_ = 1;
  uint64_t length_ = 0;
};

// Builds a store from samples given in pieces of any size, in order, holding
// no more than one block of them at a time.
class SampleStoreBuilder {
 public:
  void Append(std::span<const uint16_t> words);
  // Appends count samples of one word (an idle stretch costs no pass over
  // its samples).
  void AppendRun(uint16_t word, uint64_t count);
  // Appends every sample of a finished store, or of another builder: its
  // blocks are taken as they are when the samples so far fill whole blocks,
  // so stores built apart (one per piece of a file, each from a block
  // boundary) join at the cost of their blocks, not of their samples.
  void Append(SampleStore&& store);
  void Append(SampleStoreBuilder&& other);
  uint64_t Length() const { return store_.length_ + pending_.size(); }
  // The bytes of the blocks built so far.
  uint64_t Bytes() const { return bytes_; }
  // The store of every sample appended (at least one; throws
  // std::invalid_argument for none). The builder is empty after it.
  SampleStore Finish();

 private:
  void Added();
  // Appends a block's samples run by run (when they are not block-aligned).
  void AppendBlockSamples(const SampleStore::Block& bl);

  SampleStore store_;
  std::vector<uint16_t> pending_;
  uint64_t bytes_ = 0;
};

template <class F>
void SampleStore::ForEachChange(uint64_t first, uint64_t last, uint16_t mask, F&& f) const {
  // Each call of f, and whether the walk goes on.
  const auto call = [&f](uint64_t k, uint16_t w) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, uint64_t, uint16_t>, bool>) {
      return f(k, w);
    } else {
      f(k, w);
      return true;
    }
  };
  if (first >= last || mask == 0) return;
  last = last < Length() ? last : Length() - 1;
  if (flat_) {
    for (uint64_t k = first + 1; k <= last; ++k)
      if (((words_[k] ^ words_[k - 1]) & mask) != 0 && !call(k, words_[k])) return;
    return;
  }
  for (uint64_t k = first + 1; k <= last;) {
    const size_t b = size_t(k >> kBlockBits);
    const uint64_t start = uint64_t(b) << kBlockBits;
    const Block& bl = blocks_[b];
    const uint64_t end = start + bl.Size - 1 < last ? start + bl.Size - 1 : last;
    if ((BlockChanges(b) & mask) == 0) {
      k = end + 1;
      continue;
    }
    if (k == start && (AtStart(b) & mask) != 0 && !call(k, bl.First)) return;
    uint32_t off = uint32_t(k == start ? 1 : k - start);
    const uint32_t stop = uint32_t(end - start);
    if (bl.Type == Kind::Sparse) {
      auto c = std::lower_bound(bl.Changes.begin(), bl.Changes.end(), off,
                                [](const Change& ch, uint32_t o) { return ch.Offset < o; });
      uint16_t prev = c == bl.Changes.begin() ? bl.First : (c - 1)->Word;
      for (; c != bl.Changes.end() && c->Offset <= stop; ++c) {
        if (((c->Word ^ prev) & mask) != 0 && !call(start + c->Offset, c->Word)) return;
        prev = c->Word;
      }
    } else if (bl.Type == Kind::Dense) {
      while (off <= stop) {
        const uint32_t cell = off >> kCellBits;
        const uint32_t cellEnd = ((cell + 1) << kCellBits) - 1 < stop ? ((cell + 1) << kCellBits) - 1 : stop;
        // A cell's first sample against the cell before is no change inside it.
        if ((off & (kCellSize - 1)) == 0 && ((bl.Words[off] ^ bl.Words[off - 1]) & mask) != 0 &&
            !call(start + off, bl.Words[off]))
          return;
        if ((bl.CellInside[cell] & mask) != 0) {
          for (uint32_t j = (off & (kCellSize - 1)) == 0 ? off + 1 : off; j <= cellEnd; ++j)
            if (((bl.Words[j] ^ bl.Words[j - 1]) & mask) != 0 && !call(start + j, bl.Words[j])) return;
        }
        off = cellEnd + 1;
      }
    }
    k = end + 1;
  }
}

}  // namespace zv
