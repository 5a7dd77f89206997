// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the edges of a capture's channels lie, found without scanning the
// samples: the capture's own store answers from its summaries (a block or
// cell with no change on a channel is passed over whole), so the next or
// previous edge from any sample costs about the same however quiet the
// channel is, and nothing is built per channel. The index holds the capture
// (shared, never changed) and the last sample it covers.
//
// An edge is at sample e (1 <= e <= Last) when the channel's level at e
// differs from its level at e - 1.
#include <cstdint>
#include <span>

#include "model/capture.h"

namespace zv {

class EdgeIndex {
 public:
  static constexpr uint64_t kNone = UINT64_MAX;
  static constexpr int kChannelCount = 16;

  EdgeIndex() = default;
  // A capture of samples (samples.size() - 1 = Last); bit c of a word is
  // channel c (0..15). Empty: no capture.
  explicit EdgeIndex(std::span<const uint16_t> samples);
  // The samples 0..last of a capture, shared with it (no copy).
  EdgeIndex(CapturePtr capture, SamplePos last);

  bool Empty() const { return !capture_; }
  uint64_t Last() const { return last_; }
  int Level(int channel, uint64_t s) const { return (capture_->At(s) >> channel) & 1; }

  // The first edge after s (e > s), kNone when there is none.
  uint64_t NextEdge(int channel, uint64_t s) const;
  // The last edge at or before s (e <= s), kNone when there is none.
  uint64_t PrevEdge(int channel, uint64_t s) const;

  // Calls visit(e, level) for every edge e in (from, to] in order, level
  // being the channel's level from e on. to is limited to Last.
  template <class Visit>
  void ForEachEdge(int channel, uint64_t from, uint64_t to, Visit&& visit) const {
    if (Empty()) return;
    if (to > last_) to = last_;
    const auto mask = uint16_t(1u << channel);
    capture_->ForEachChange(from, to, mask, [&](SamplePos e, uint16_t w) { visit(uint64_t(e), (w & mask) ? 1 : 0); });
  }

 private:
  CapturePtr capture_;
  SamplePos last_ = 0;
};

}  // namespace zv
