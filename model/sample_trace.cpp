// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_trace.h"

#include <algorithm>
#include <cstring>

namespace zv {

std::shared_ptr<const SampleTrace> SampleTrace::Of(const uint16_t* words, uint64_t start, uint64_t end,
                                                   uint16_t closing) {
  auto t = std::make_shared<SampleTrace>();
  t->start_ = start;
  t->end_ = end;
  const size_t n = size_t(end - start) + 1;
  t->words_.resize(n);
  std::copy(words + start, words + end, t->words_.begin());
  t->words_[n - 1] = closing;
  const size_t blocks = (n + kBlockWords - 1) / kBlockWords;
  t->blockAnd_.resize(blocks);
  t->blockOr_.resize(blocks);
  // Four words at a time: the AND and OR of a block folded down to 16 bits.
  const uint16_t* w = t->words_.data();
  const size_t whole = n / kBlockWords;
  for (size_t k = 0; k < whole; ++k) {
    uint64_t q[kBlockWords / 4];
    std::memcpy(q, w + k * kBlockWords, sizeof q);
    uint64_t a = q[0] & q[1] & q[2] & q[3];
    uint64_t o = q[0] | q[1] | q[2] | q[3];
    a &= a >> 32;
    a &= a >> 16;
    o |= o >> 32;
    o |= o >> 16;
    t->blockAnd_[k] = uint16_t(a);
    t->blockOr_[k] = uint16_t(o);
  }
  if (whole < blocks) {
    uint16_t a = 0xFFFF, o = 0;
    for (size_t i = whole * kBlockWords; i < n; ++i) {
      a &= w[i];
      o |= w[i];
    }
    t->blockAnd_[whole] = a;
    t->blockOr_[whole] = o;
  }
  return t;
}

void SampleTrace::Range(uint64_t from, uint64_t to, uint16_t& andAll, uint16_t& orAll) const {
  size_t i = from - start_;
  const size_t e = to - start_;
  const uint16_t* w = words_.data();
  uint16_t a = 0xFFFF, o = 0;
  for (; i < e && i % kBlockWords != 0; ++i) {
    a &= w[i];
    o |= w[i];
  }
  for (; i + kBlockWords <= e; i += kBlockWords) {
    a &= blockAnd_[i / kBlockWords];
    o |= blockOr_[i / kBlockWords];
  }
  for (; i < e; ++i) {
    a &= w[i];
    o |= w[i];
  }
  andAll = a;
  orAll = o;
}

}  // namespace zv
