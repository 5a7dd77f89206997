// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/edge_index.h"

namespace zv {

EdgeIndex::EdgeIndex(std::span<const uint16_t> samples) {
  if (samples.empty()) return;
  auto copy = std::make_shared<Capture>();
  copy->SampleBuf.assign(samples.begin(), samples.end());
  copy->AddrEnd = samples.size() - 1;
  words_ = copy->Samples();
  capture_ = std::move(copy);
}

EdgeIndex::EdgeIndex(CapturePtr capture, SamplePos last) : capture_(std::move(capture)) {
  if (!capture_ || capture_->SampleBuf.empty()) return;
  const SamplePos held = capture_->SampleBuf.size() - 1;
  words_ = std::span<const uint16_t>(capture_->SampleBuf.data(), size_t(last < held ? last : held) + 1);
}

const EdgeIndex::Bits& EdgeIndex::Of(int channel) const {
  Bits& b = bits_[size_t(channel)];
  if (!b.level.empty()) return b;
  const size_t n = words_.size();
  const size_t levelWords = (n + 63) / 64;
  b.level.assign(levelWords, 0);
  b.summary.assign((levelWords + 63) / 64, 0);
  const uint16_t* w = words_.data();
  for (size_t i = 0; i < levelWords; ++i) {
    const size_t begin = i * 64;
    const size_t count = n - begin < 64 ? n - begin : 64;
    uint64_t bits = 0;
    for (size_t j = 0; j < count; ++j) bits |= uint64_t((w[begin + j] >> channel) & 1) << j;
    // The bits past the last sample repeat its level, so they hold no edge.
    if (count < 64 && ((bits >> (count - 1)) & 1)) bits |= ~uint64_t(0) << count;
    b.level[i] = bits;
  }
  for (size_t i = 0; i < levelWords; ++i)
    if (EdgeWord(b, i) != 0) b.summary[i / 64] |= uint64_t(1) << (i % 64);
  return b;
}

size_t EdgeIndex::NextEdgeWord(const Bits& b, size_t i) {
  const size_t count = b.level.size();
  if (i >= count) return count;
  size_t k = i / 64;
  uint64_t s = b.summary[k] & (~uint64_t(0) << (i % 64));
  while (s == 0) {
    if (++k == b.summary.size()) return count;
    s = b.summary[k];
  }
  return k * 64 + size_t(std::countr_zero(s));
}

size_t EdgeIndex::PrevEdgeWord(const Bits& b, size_t i) {
  if (i >= b.level.size()) i = b.level.size() - 1;
  size_t k = i / 64;
  const int keep = int(i % 64) + 1;  // bits 0 .. i % 64
  uint64_t s = b.summary[k] & (keep == 64 ? ~uint64_t(0) : (uint64_t(1) << keep) - 1);
  while (s == 0) {
    if (k-- == 0) return SIZE_MAX;
    s = b.summary[k];
  }
  return k * 64 + size_t(63 - std::countl_zero(s));
}

uint64_t EdgeIndex::NextEdge(int channel, uint64_t s) const {
  if (Empty() || s >= Last()) return kNone;
  const Bits& b = Of(channel);
  const uint64_t first = s + 1;
  size_t i = first / 64;
  uint64_t edges = EdgeWord(b, i) & (~uint64_t(0) << (first % 64));
  if (edges == 0) {
    i = NextEdgeWord(b, i + 1);
    if (i == b.level.size()) return kNone;
    edges = EdgeWord(b, i);
  }
  return uint64_t(i * 64 + size_t(std::countr_zero(edges)));
}

uint64_t EdgeIndex::PrevEdge(int channel, uint64_t s) const {
  if (Empty()) return kNone;
  if (s > Last()) s = Last();
  const Bits& b = Of(channel);
  size_t i = s / 64;
  const int keep = int(s % 64) + 1;
  uint64_t edges = EdgeWord(b, i) & (keep == 64 ? ~uint64_t(0) : (uint64_t(1) << keep) - 1);
  if (edges == 0) {
    if (i == 0) return kNone;
    i = PrevEdgeWord(b, i - 1);
    if (i == SIZE_MAX) return kNone;
    edges = EdgeWord(b, i);
  }
  return uint64_t(i * 64 + size_t(63 - std::countl_zero(edges)));
}

}  // namespace zv
