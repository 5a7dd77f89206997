// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/edge_index.h"

#include <memory>

namespace zv {

EdgeIndex::EdgeIndex(std::span<const uint16_t> samples) {
  // Without samples capture_ stays null, which makes Empty() true, and size() - 1 below cannot
  // wrap around.
  if (samples.empty()) return;
  auto copy = std::make_shared<Capture>();
  copy->SetSamples(samples);
  copy->AddrEnd = samples.size() - 1;
  last_ = copy->AddrEnd;
  capture_ = std::move(copy);
}

EdgeIndex::EdgeIndex(CapturePtr capture, SamplePos last) {
  if (!capture || capture->Held() == 0) return;
  // Limits last to a held sample: with 100 held, a last of 500 becomes 99.
  last_ = last < capture->Held() - 1 ? last : capture->Held() - 1;
  capture_ = std::move(capture);
}

uint64_t EdgeIndex::NextEdge(int channel, uint64_t s) const {
  if (Empty() || s >= last_) return kNone;
  const SamplePos e = capture_->NextChange(s, last_, uint16_t(1u << channel));
  return e > last_ ? kNone : uint64_t(e);
}

uint64_t EdgeIndex::PrevEdge(int channel, uint64_t s) const {
  if (Empty()) return kNone;
  // A start beyond the covered range searches back from last_. Sample 0 has no predecessor to
  // differ from, so a result of 0 can stand for no edge.
  const SamplePos e = capture_->PrevChange(s > last_ ? last_ : s, uint16_t(1u << channel));
  return e == 0 ? kNone : uint64_t(e);
}

}  // namespace zv
