#include "model/sample_trace.h"

#include <algorithm>

namespace zv {

std::shared_ptr<const SampleTrace> SampleTrace::Of(const uint16_t* words, uint32_t start, uint32_t end,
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
  const uint16_t* w = t->words_.data();
  for (size_t k = 0; k < blocks; ++k) {
    const size_t from = k * kBlockWords, to = std::min(n, from + kBlockWords);
    uint16_t a = 0xFFFF, o = 0;
    for (size_t i = from; i < to; ++i) {
      a &= w[i];
      o |= w[i];
    }
    t->blockAnd_[k] = a;
    t->blockOr_[k] = o;
  }
  return t;
}

void SampleTrace::Range(uint32_t from, uint32_t to, uint16_t& andAll, uint16_t& orAll) const {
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
