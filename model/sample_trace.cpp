// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_trace.h"

#include <algorithm>

namespace zv {

std::shared_ptr<const SampleTrace> SampleTrace::Of(std::shared_ptr<const SampleStore> store, uint64_t start,
                                                   uint64_t end, uint16_t closing) {
  auto t = std::make_shared<SampleTrace>();
  t->store_ = std::move(store);
  t->start_ = start;
  t->end_ = end;
  t->closing_ = closing;
  return t;
}

std::shared_ptr<const SampleTrace> SampleTrace::Of(const uint16_t* words, uint64_t start, uint64_t end,
                                                   uint16_t closing) {
  return Of(std::make_shared<const SampleStore>(SampleStore::Of(std::span<const uint16_t>(words, size_t(end)))), start,
            end, closing);
}

uint16_t SampleTrace::ChangesIn(uint64_t from, uint64_t to) const {
  // The store's words [from, min(to, End)) and, when the range reaches End,
  // the closing word against the word before it.
  const uint64_t last = std::min(to, end_) - 1;
  uint16_t m = from < last ? store_->ChangesIn(from, last) : 0;
  if (to > end_ && end_ > from) m = uint16_t(m | (closing_ ^ store_->At(end_ - 1)));
  return m;
}

uint64_t SampleTrace::NextChange(uint64_t from, uint16_t mask) const {
  if (from >= end_) return end_ + 1;
  const uint64_t k = from + 1 < end_ ? store_->NextChange(from, end_ - 1, mask) : end_;
  if (k < end_) return k;
  return ((closing_ ^ store_->At(end_ - 1)) & mask) != 0 ? end_ : end_ + 1;
}

}  // namespace zv
