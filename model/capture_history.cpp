// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/capture_history.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace zv {

// Keeps captures in a queue, oldest at the front, and turns times and sizes into text. Add and
// both limit setters end in Trim, which drops from the front until count and bytes fit. bytes_
// stays the sum of the entries' Bytes, so each change to the queue adjusts it too.
void CaptureHistory::SetLimit(size_t captures) {
  limit_ = captures < 1 ? 1 : (captures > kMaxLimit ? kMaxLimit : captures);
  Trim();
}

void CaptureHistory::SetMemoryLimit(uint64_t bytes) {
  memoryLimit_ = bytes;
  Trim();
}

// c must not be null. The pointer returned may differ from the one passed, and IndexOf compares
// addresses, so look up the returned one.
CapturePtr CaptureHistory::Add(CapturePtr c, int64_t takenMs) {
  // Held by what it costs: a flat capture by blocks when they take less.
  if (c->Store.IsFlat() && c->Held() > 0) {
    SampleStore blocks = SampleStore::Of(c->Store.FlatWords());
    if (blocks.Bytes() < c->Store.Bytes()) {
      auto compact = std::make_shared<Capture>(*c);
      compact->SetStore(std::move(blocks));
      c = std::move(compact);
    }
  }
  HistoryEntry e;
  e.Bytes = c->Store.Bytes();
  e.Cap = std::move(c);
  e.TakenMs = takenMs;
  e.Number = ++added_;
  bytes_ += e.Bytes;
  entries_.push_back(std::move(e));
  shown_ = entries_.size() - 1;
  Trim();
  return entries_.back().Cap;
}

// added_ is kept, so numbering goes on after a clear.
void CaptureHistory::Clear() {
  entries_.clear();
  bytes_ = 0;
  shown_ = 0;
}

void CaptureHistory::Trim() {
  // The size test spares the newest entry even when it alone exceeds the memory limit, so Add can
  // return back().
  while (entries_.size() > 1 && (entries_.size() > limit_ || bytes_ > memoryLimit_)) {
    bytes_ -= entries_.front().Bytes;
    entries_.pop_front();
    // Indexes shift down by one: shown 3 becomes 2, the same capture. If the shown entry itself
    // goes, the new oldest is shown.
    shown_ = shown_ > 0 ? shown_ - 1 : 0;
  }
}

bool CaptureHistory::Show(size_t i) {
  if (entries_.empty()) return false;
  if (i >= entries_.size()) i = entries_.size() - 1;
  return std::exchange(shown_, i) != i;
}

std::optional<size_t> CaptureHistory::IndexOf(const Capture* c) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Cap.get() == c) return i;
  return std::nullopt;
}

std::string TimeOfDayText(int64_t ms) {
  const std::time_t secs = std::time_t(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, int(ms % 1000));
  return buf;
}

std::string ByteCountText(uint64_t bytes) {
  char buf[32];
  // KB rounds to the nearest: 1535 bytes give 1 KB, 1536 give 2 KB.
  if (bytes >= (uint64_t(1) << 30)) std::snprintf(buf, sizeof buf, "%.1f GB", double(bytes) / double(1 << 30));
  else if (bytes >= (uint64_t(1) << 20)) std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / double(1 << 20));
  else if (bytes >= 1024) std::snprintf(buf, sizeof buf, "%llu KB", (unsigned long long)((bytes + 512) / 1024));
  else std::snprintf(buf, sizeof buf, "%llu B", (unsigned long long)bytes);
  return buf;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace zv
