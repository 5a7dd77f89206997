// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The captures of continuous mode, kept: the last Limit() of them, oldest
// first, each with the time of day it was read back and what it costs (the
// bytes its samples take). The history holds them within a memory budget
// too: the oldest go first, the newest always stays. One of them is shown
// (the newest, until the user pages to another).
//
// What a capture costs is its store's bytes: a 512K capture of the
// simulated analyser's scenario takes 89 KB by blocks at 20 ns, about 800 KB
// at 1 us (where nearly every sample changes a channel), never more than
// its 1 MiB of words.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "model/capture.h"

namespace zv {

struct HistoryEntry {
  CapturePtr Cap;
  int64_t TakenMs = 0;  // ms since 1970 (UTC) when it was read back
  uint64_t Number = 0;  // counts the captures added, from 1
  size_t Bytes = 0;     // what its samples cost
};

class CaptureHistory {
 public:
  static constexpr size_t kDefaultLimit = 32;
  static constexpr size_t kMaxLimit = 100000;
  static constexpr uint64_t kDefaultMemoryLimit = uint64_t(1) << 30;

  // At least 1 capture; the oldest beyond it go at once.
  void SetLimit(size_t captures);
  size_t Limit() const { return limit_; }
  void SetMemoryLimit(uint64_t bytes);
  uint64_t MemoryLimit() const { return memoryLimit_; }

  // Adds the newest capture and shows it; drops the oldest beyond the
  // limits. A capture whose samples are kept flat is held by blocks when
  // that costs less (the same samples): the capture held is returned.
  CapturePtr Add(CapturePtr c, int64_t takenMs);
  void Clear();

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const HistoryEntry& At(size_t i) const { return entries_[i]; }
  uint64_t Bytes() const { return bytes_; }
  // The index shown; nothing when the history is empty.
  std::optional<size_t> Shown() const { return entries_.empty() ? std::nullopt : std::optional<size_t>(shown_); }
  // Shows entry i (clamped to the entries); false when nothing changed.
  bool Show(size_t i);
  // The index of the entry holding capture c, if one does.
  std::optional<size_t> IndexOf(const Capture* c) const;

 private:
  void Trim();
  std::deque<HistoryEntry> entries_;
  size_t limit_ = kDefaultLimit;
  uint64_t memoryLimit_ = kDefaultMemoryLimit;
  uint64_t bytes_ = 0;
  uint64_t added_ = 0;
  size_t shown_ = 0;
};

// "12:03:04.125" in local time.
std::string TimeOfDayText(int64_t ms);
// "1.0 GB", "1.0 MB", "132 KB", "512 B".
std::string ByteCountText(uint64_t bytes);
// Now, in ms since 1970 (UTC).
int64_t NowMs();

}  // namespace zv
