// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_store.h"

#include <algorithm>
#include <stdexcept>

namespace zv {

namespace {

// A sparse block costs 4 bytes a change, a dense one 2 bytes a sample: the
// changes are kept while they cost less.
constexpr size_t kMostChanges = SampleStore::kBlockSize / 2 - 1;

}  // namespace

// Stores up to kBlockSize samples in the cheapest of three forms: one word, a list of changes, or
// the plain words. w must not be empty, and only the last block of a store may be short, since At
// finds a block by shifting the index. The change between this block and the one before is not
// recorded in Inside, so a block's contents do not depend on its neighbours.
void SampleStore::AddBlock(std::span<const uint16_t> w) {
  Block bl;
  bl.Size = uint32_t(w.size());
  bl.First = w.front();
  bl.Last = w.back();
  // Most blocks of a long capture are idle: a pass tells them, cell by cell
  // so that a busy block is told at its first busy cell.
  bool idle = true;
  for (size_t j = 0; j < w.size() && idle; j += kCellSize) {
    uint16_t any = 0;
    // Comparing with First rather than with the previous sample is enough here: the block is idle
    // exactly when no word differs from the first.
    for (size_t k = j, e = std::min<size_t>(j + kCellSize, w.size()); k < e; ++k) any |= uint16_t(w[k] ^ bl.First);
    idle = any == 0;
  }
  size_t changes = 0;
  if (!idle) {
    for (size_t j = 1; j < w.size(); ++j) {
      const uint16_t d = uint16_t(w[j] ^ w[j - 1]);
      bl.Inside |= d;
      changes += d != 0;
    }
  }
  if (changes > 0) {
    const size_t cells = (w.size() + kCellSize - 1) / kCellSize;
    bl.CellInside.assign(cells, 0);
    for (size_t j = 1; j < w.size(); ++j) {
      // The first sample of a cell is left out, because its change lies between two cells.
      // CellChanges tests that sample on its own, which lets a range starting there or just after
      // it use the same summary.
      if ((j & (kCellSize - 1)) != 0) bl.CellInside[j >> kCellBits] |= uint16_t(w[j] ^ w[j - 1]);
    }
    if (changes <= kMostChanges) {
      bl.Type = Kind::Sparse;
      bl.Changes.reserve(changes);
      for (size_t j = 1; j < w.size(); ++j) {
        if (w[j] != w[j - 1]) bl.Changes.push_back({uint16_t(j), w[j]});
      }
    } else {
      bl.Type = Kind::Dense;
      bl.Words.assign(w.begin(), w.end());
    }
  }
  length_ += w.size();
  blocks_.push_back(std::move(bl));
}

// Stores what AddBlock would store for a full block of one repeated word, without needing the
// samples.
void SampleStore::AddConstantBlock(uint16_t word) {
  Block bl;
  bl.Size = uint32_t(kBlockSize);
  bl.First = bl.Last = word;
  length_ += kBlockSize;
  blocks_.push_back(std::move(bl));
}

// Lays the block summaries out as a binary tree in an array: the root is at 1, the children of i
// are at 2i and 2i + 1, and block b is at leaves_ + b. Five blocks give 8 leaves and 16 slots,
// with the blocks at 8 to 12 and zeros after them. It must run after the last block is added, as
// later blocks would not be in the tree.
void SampleStore::BuildTree() {
  leaves_ = 1;
  while (leaves_ < blocks_.size()) leaves_ *= 2;
  tree_.assign(2 * leaves_, 0);
  for (size_t b = 0; b < blocks_.size(); ++b) tree_[leaves_ + b] = BlockChanges(b);
  // Going down from the highest inner node means both children are ready before their parent is
  // formed.
  for (size_t i = leaves_ - 1; i >= 1; --i) tree_[i] = uint16_t(tree_[2 * i] | tree_[2 * i + 1]);
}

SampleStore SampleStore::Flat(std::vector<uint16_t> words) {
  SampleStore s;
  s.flat_ = true;
  s.words_ = std::move(words);
  return s;
}

SampleStore SampleStore::Fitting(std::span<const uint16_t> words) {
  // Empty input also takes this way and gives an empty flat store, whereas Of throws for it.
  if (words.size() <= kFlatMost) return Flat(std::vector<uint16_t>(words.begin(), words.end()));
  return Of(words);
}

SampleStore SampleStore::Of(std::span<const uint16_t> words) {
  if (words.empty()) throw std::invalid_argument("a sample store holds at least one sample");
  SampleStore s;
  s.blocks_.reserve((words.size() + kBlockSize - 1) / kBlockSize);
  for (size_t at = 0; at < words.size(); at += kBlockSize)
    s.AddBlock(words.subspan(at, std::min<size_t>(kBlockSize, words.size() - at)));
  s.BuildTree();
  return s;
}

// k must be below the length; it is not checked here.
uint16_t SampleStore::At(uint64_t k) const {
  if (flat_) return words_[size_t(k)];
  const Block& bl = blocks_[size_t(k >> kBlockBits)];
  const auto off = uint32_t(k & (kBlockSize - 1));
  switch (bl.Type) {
    case Kind::Constant: return bl.First;
    case Kind::Dense: return bl.Words[off];
    case Kind::Sparse: break;
  }
  // Finds the first change after off; the one before it set the word that holds at off. With
  // changes at 10 and 50, offset 49 takes the word of the change at 10, and offset 9 takes First.
  const auto it = std::upper_bound(bl.Changes.begin(), bl.Changes.end(), off,
                                   [](uint32_t o, const Change& c) { return o < c.Offset; });
  return it == bl.Changes.begin() ? bl.First : std::prev(it)->Word;
}

void SampleStore::Read(uint64_t first, std::span<uint16_t> out) const {
  if (flat_) {
    std::copy_n(words_.begin() + long(first), out.size(), out.begin());
    return;
  }
  size_t done = 0;
  while (done < out.size()) {
    const uint64_t k = first + done;
    const size_t b = size_t(k >> kBlockBits);
    const Block& bl = blocks_[b];
    const auto off = uint32_t(k & (kBlockSize - 1));
    // One pass serves one block: the rest of the request or the rest of the block, whichever is
    // shorter.
    const size_t n = std::min<size_t>(out.size() - done, bl.Size - off);
    uint16_t* to = out.data() + done;
    if (bl.Type == Kind::Dense) {
      std::copy_n(bl.Words.begin() + off, n, to);
    } else {
      // The word at off, then each change in its place.
      uint16_t w = At(k);
      // w already includes a change at off itself, so the walk starts with the first change after
      // it. A constant block has no changes and simply repeats w.
      auto c = std::upper_bound(bl.Changes.begin(), bl.Changes.end(), off,
                                [](uint32_t o, const Change& ch) { return o < ch.Offset; });
      for (size_t j = 0; j < n; ++j) {
        if (c != bl.Changes.end() && c->Offset == off + j) w = (c++)->Word;
        to[j] = w;
      }
    }
    done += n;
  }
}

// ORs the bits that change at offsets lo to hi, both included. lo must be at least 1, since the
// sample before is read from the same block, and the block must not be constant, since only blocks
// with changes have CellInside filled.
uint16_t SampleStore::CellChanges(const Block& bl, uint32_t lo, uint32_t hi) const {
  // The changes at offsets s..e (s > 0), sample by sample or change by change.
  const auto diffs = [&bl](uint32_t s, uint32_t e) {
    uint16_t m = 0;
    if (bl.Type == Kind::Dense) {
      for (uint32_t i = s; i <= e; ++i) m |= uint16_t(bl.Words[i] ^ bl.Words[i - 1]);
      return m;
    }
    auto c = std::lower_bound(bl.Changes.begin(), bl.Changes.end(), s,
                              [](const Change& ch, uint32_t o) { return ch.Offset < o; });
    // The word in force just before s, against which the first change of the range is compared.
    uint16_t prev = c == bl.Changes.begin() ? bl.First : std::prev(c)->Word;
    for (; c != bl.Changes.end() && c->Offset <= e; ++c) {
      m |= uint16_t(c->Word ^ prev);
      prev = c->Word;
    }
    return m;
  };
  // Cell by cell: a cell's first sample on its own, its inside from its
  // summary when the range holds all of it.
  uint16_t m = 0;
  for (uint32_t j = lo; j <= hi;) {
    const uint32_t cellFirst = j & ~(kCellSize - 1);
    const uint32_t cellLast = std::min(cellFirst + kCellSize - 1, bl.Size - 1);
    if (j == cellFirst) m |= diffs(j, j);
    const uint32_t s = std::max(j, cellFirst + 1), e = std::min(cellLast, hi);
    // The summary may be used only when the range reaches from the cell's second sample to its
    // last; a partly covered cell would otherwise report changes outside the range. cellLast is
    // cut to the block's end, so a short last cell counts as whole.
    if (s == cellFirst + 1 && e == cellLast) {
      m |= bl.CellInside[cellFirst >> kCellBits];
    } else if (s <= e) {
      m |= diffs(s, e);
    }
    j = cellLast + 1;
  }
  return m;
}

uint16_t SampleStore::ChangesInBlock(size_t b, uint32_t lo, uint32_t hi) const {
  const Block& bl = blocks_[b];
  uint16_t m = 0;
  // Offset 0 has its predecessor in the previous block, so AtStart answers for it and the rest of
  // the range starts at 1.
  if (lo == 0) {
    m = AtStart(b);
    lo = 1;
  }
  if (lo > hi || bl.Type == Kind::Constant) return m;
  // A range covering the whole block needs only Inside, without a walk over the cells.
  if (lo == 1 && hi + 1 >= bl.Size) return uint16_t(m | bl.Inside);
  return uint16_t(m | CellChanges(bl, lo, hi));
}

// ORs the summaries of blocks from to to, climbing from the leaves with the half-open range l to
// r. An odd l is a right child whose parent would also cover a block outside the range, so it is
// taken alone; an odd r does the same for the node before it. With 8 leaves, blocks 1 to 4 start
// as 9 and 13: nodes 9 and 12 are taken, then node 5 for blocks 2 and 3.
uint16_t SampleStore::TreeChanges(size_t from, size_t to) const {
  uint16_t m = 0;
  for (size_t l = from + leaves_, r = to + leaves_ + 1; l < r; l /= 2, r /= 2) {
    if (l & 1) m |= tree_[l++];
    if (r & 1) m |= tree_[--r];
  }
  return m;
}

// ORs the bits that change at samples first + 1 to last. A change at first itself is not counted,
// as it lies between first and the sample before; a range of one sample therefore gives 0.
uint16_t SampleStore::ChangesIn(uint64_t first, uint64_t last) const {
  last = std::min(last, Length() - 1);
  if (first >= last) return 0;
  if (flat_) {
    uint16_t m = 0;
    for (uint64_t k = first + 1; k <= last; ++k) m |= uint16_t(words_[k] ^ words_[k - 1]);
    return m;
  }
  const uint64_t lo = first + 1;
  const size_t bl = size_t(lo >> kBlockBits), bh = size_t(last >> kBlockBits);
  const auto offLo = uint32_t(lo & (kBlockSize - 1)), offHi = uint32_t(last & (kBlockSize - 1));
  if (bl == bh) return ChangesInBlock(bl, offLo, offHi);
  // The two end blocks may be covered only in part and are examined by offset; the blocks between
  // them are covered whole and come from the tree.
  uint16_t m = uint16_t(ChangesInBlock(bl, offLo, uint32_t(kBlockSize - 1)) | ChangesInBlock(bh, 0, offHi));
  if (bh > bl + 1) m |= TreeChanges(bl + 1, bh - 1);
  return m;
}

uint64_t SampleStore::NextChange(uint64_t from, uint64_t last, uint16_t mask) const {
  // last + 1 remains the answer when no change is reported.
  uint64_t at = last + 1;
  ForEachChange(from, last, mask, [&at](uint64_t k, uint16_t) {
    at = k;
    return false;
  });
  return at;
}

// Finds the last sample at or before from where a bit of mask changes. 0 means none, which is
// unambiguous because sample 0 has no predecessor and cannot be a change.
uint64_t SampleStore::PrevChange(uint64_t from, uint16_t mask) const {
  if (Length() == 0 || mask == 0) return 0;
  from = std::min(from, Length() - 1);
  if (flat_) {
    for (uint64_t k = from; k > 0; --k)
      if (((words_[k] ^ words_[k - 1]) & mask) != 0) return k;
    return 0;
  }
  // Widen a window back from `from` until it holds a change, then halve it
  // down to the last one: summaries only, however far back it is.
  uint64_t lo = from, len = 1;
  while (true) {
    lo = from > len ? from - len : 0;
    // ChangesIn leaves out lo itself, so the window is lo + 1 to from. For from 100 and a last
    // change at 90, lo goes 99, 98, 96, 92 and stops at 84.
    if ((ChangesIn(lo, from) & mask) != 0) break;
    if (lo == 0) return 0;
    len *= 2;
  }
  // A change in (lo, hi]; find the last.
  uint64_t hi = from;
  // The last change stays within lo + 1 to hi throughout. The upper half is asked first, so an
  // earlier change cannot hide a later one. From 84 and 100 the bounds become 84 and 92, 88 and
  // 92, 88 and 90, then 89 and 90, which gives 90.
  while (hi - lo > 1) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if ((ChangesIn(mid, hi) & mask) != 0) lo = mid;
    else hi = mid;
  }
  return hi;
}

size_t SampleStore::BlockBytes(const Block& bl) {
  return sizeof(Block) + bl.Changes.capacity() * sizeof(Change) + bl.Words.capacity() * sizeof(uint16_t) +
         bl.CellInside.capacity() * sizeof(uint16_t);
}

// Works from the two counts alone, so a size can be judged before any store is built. Blocks and
// leaves are rounded up as Of and BuildTree do.
uint64_t SampleStore::MostBytes(uint64_t samples, uint64_t changes) {
  const uint64_t blocks = (samples + kBlockSize - 1) / kBlockSize;
  uint64_t leaves = 1;
  while (leaves < blocks) leaves *= 2;
  // A block that changes holds its cells' summaries and at most 4 bytes a
  // change (a dense one holds fewer: 2 bytes a sample, kept only when the
  // changes would cost more).
  const uint64_t changing = std::min(changes, blocks);
  const uint64_t data = std::min(changes * sizeof(Change), (samples + blocks) * sizeof(uint16_t));
  return sizeof(SampleStore) + blocks * sizeof(Block) + 2 * leaves * sizeof(uint16_t) +
         changing * (kBlockSize / kCellSize) * sizeof(uint16_t) + data;
}

// Counts capacities rather than sizes, so room reserved but not used is included. The Block
// structs are counted once through blocks_.capacity(), which is why BlockBytes, which includes the
// struct, is not used in the loop.
size_t SampleStore::Bytes() const {
  size_t n = sizeof(*this) + blocks_.capacity() * sizeof(Block) + tree_.capacity() * sizeof(uint16_t) +
             words_.capacity() * sizeof(uint16_t);
  for (const Block& bl : blocks_) {
    n += bl.Changes.capacity() * sizeof(Change) + bl.Words.capacity() * sizeof(uint16_t) +
         bl.CellInside.capacity() * sizeof(uint16_t);
  }
  return n;
}

// Must follow each block added to store_, since it counts only the last one. Samples still in
// pending_ are not in bytes_.
void SampleStoreBuilder::Added() { bytes_ += SampleStore::BlockBytes(store_.blocks_.back()); }

// Cuts the stream into full blocks whatever the lengths of the pieces. Between calls pending_
// holds less than one block, namely the samples after the last full one.
void SampleStoreBuilder::Append(std::span<const uint16_t> words) {
  while (!words.empty()) {
    // Full blocks are taken straight from the input only while nothing is pending; otherwise they
    // would overtake the waiting samples and break the order.
    if (pending_.empty() && words.size() >= SampleStore::kBlockSize) {
      store_.AddBlock(words.first(SampleStore::kBlockSize));
      Added();
      words = words.subspan(SampleStore::kBlockSize);
      continue;
    }
    // Room for a whole block is reserved at once; clear() keeps it, so the following blocks reuse
    // the same memory.
    if (pending_.capacity() < SampleStore::kBlockSize) pending_.reserve(SampleStore::kBlockSize);
    const size_t n = std::min<size_t>(words.size(), SampleStore::kBlockSize - pending_.size());
    pending_.insert(pending_.end(), words.begin(), words.begin() + long(n));
    words = words.subspan(n);
    if (pending_.size() == SampleStore::kBlockSize) {
      store_.AddBlock(pending_);
      Added();
      pending_.clear();
    }
  }
}

// Same cutting as in Append, but full blocks of a long run are added without writing out their
// samples. A count of 0 adds nothing.
void SampleStoreBuilder::AppendRun(uint16_t word, uint64_t count) {
  while (count > 0) {
    if (pending_.empty() && count >= SampleStore::kBlockSize) {
      store_.AddConstantBlock(word);
      Added();
      count -= SampleStore::kBlockSize;
      continue;
    }
    if (pending_.capacity() < SampleStore::kBlockSize) pending_.reserve(SampleStore::kBlockSize);
    const size_t n = size_t(std::min<uint64_t>(count, SampleStore::kBlockSize - pending_.size()));
    pending_.insert(pending_.end(), n, word);
    count -= n;
    if (pending_.size() == SampleStore::kBlockSize) {
      store_.AddBlock(pending_);
      Added();
      pending_.clear();
    }
  }
}

// Adds a block again sample by sample, for when it does not fall on a block boundary here.
void SampleStoreBuilder::AppendBlockSamples(const SampleStore::Block& bl) {
  using Kind = SampleStore::Kind;
  if (bl.Type == Kind::Dense) {
    Append(bl.Words);
    return;
  }
  uint32_t at = 0;
  uint16_t word = bl.First;
  if (bl.Type == Kind::Sparse) {
    for (const SampleStore::Change& c : bl.Changes) {
      // The word before a change runs up to its offset. First 5 with changes to 7 at 3 and to 5 at
      // 8, in a block of 10, gives runs of 3, 5 and 2 samples.
      AppendRun(word, c.Offset - at);
      at = c.Offset;
      word = c.Word;
    }
  }
  AppendRun(word, bl.Size - at);
}

void SampleStoreBuilder::Append(SampleStore&& s) {
  if (s.flat_) {
    Append(s.words_);
    s = SampleStore();
    return;
  }
  for (SampleStore::Block& bl : s.blocks_) {
    // A whole block on a block boundary is taken as it is.
    if (pending_.empty() && bl.Size == SampleStore::kBlockSize) {
      // The length is added by hand because AddBlock is not called. The block can be moved
      // unchanged since it describes only its own samples; the source's tree is not taken over, as
      // Finish builds a new one.
      store_.length_ += bl.Size;
      store_.blocks_.push_back(std::move(bl));
      Added();
    } else {
      AppendBlockSamples(bl);
    }
  }
  // Leaves the source as an empty store instead of one with moved-out blocks.
  s = SampleStore();
}

void SampleStoreBuilder::Append(SampleStoreBuilder&& other) {
  Append(std::move(other.store_));
  // The other builder's pending samples come after its finished blocks, so they must be appended
  // second.
  Append(other.pending_);
  other.pending_ = {};
  other.bytes_ = 0;
}

SampleStore SampleStoreBuilder::Finish() {
  // The remaining samples become the last block, which may be short. Nothing may be added after
  // it, so this happens only here.
  if (!pending_.empty()) store_.AddBlock(pending_);
  pending_ = {};
  bytes_ = 0;
  if (store_.length_ == 0) throw std::invalid_argument("a sample store holds at least one sample");
  // Growth slack is released before the tree is built, so the finished store does not carry it.
  store_.blocks_.shrink_to_fit();
  store_.BuildTree();
  SampleStore s = std::move(store_);
  // Puts the builder back to its empty state, so it can be filled again.
  store_ = SampleStore();
  return s;
}

}  // namespace zv
