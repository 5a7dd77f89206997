// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The analyser's capture engine: samples the signal scenario at the period
// of the start command, waits for the trigger and fills the sample memory.
#include <cstdint>
#include <vector>

#include "simulator/protocol.h"

namespace zorvane::sim {

// The external clock input carries the same 1 MHz square wave as channel 8:
// rising edges at every whole microsecond, falling edges 500 ns later.
inline constexpr uint64_t kExternalClockPeriodNs = 1'000;
inline constexpr uint64_t kExternalFallingOffsetNs = 500;
// A capture completes after its real duration, but never later than this
// after the start, so a demo at 10 ms per sample stays responsive.
inline constexpr uint64_t kMaxCaptureNs = 1'500'000'000;
// The trigger is looked for within this many samples after arming (at least
// kMinSearchSamples, and 20 ms of signal, at most kMaxSearchSamples); a
// trigger that does not occur there never fires.
inline constexpr uint64_t kSearchSignalNs = 20'000'000;
inline constexpr uint64_t kMinSearchSamples = 65'536;
inline constexpr uint64_t kMaxSearchSamples = 1ull << 22;

struct CaptureStatus {
  bool running = false;        // started, neither complete nor stopped
  bool triggerFound = false;   // the trigger occurs within the search window
  bool complete = false;       // memory holds this capture; status bit 7 set
  uint64_t startNs = 0;        // when the start command arrived
  uint64_t firstSampleNs = 0;  // signal time of memory word 0
  uint64_t periodNs = 0;       // time between samples
  uint64_t completeAtNs = 0;   // when the capture completes (trigger found only)
  uint32_t samples = 0;        // depth x 1024
  uint32_t triggerIndex = 0;   // memory index of the trigger sample
};

class CaptureEngine {
 public:
  CaptureEngine();
  void Start(const StartCommand& cmd, uint64_t nowNs);
  void Stop();
  // Completes the capture once its time has come, or at once when instant
  // (provided the trigger was found); true when complete.
  bool Poll(uint64_t nowNs, bool instant);
  const CaptureStatus& Status() const { return st_; }
  // The 512K-word sample memory; a capture overwrites its first depth x 1024 words.
  const std::vector<uint16_t>& Memory() const { return memory_; }

 private:
  CaptureStatus st_;
  StartCommand cmd_;
  std::vector<uint16_t> memory_;
};

// The index k >= from of the first sample matching the trigger words (the
// level Prev at k-1 and Now at k on every enabled channel), searching at
// most `limit` samples of the grid t0 + k * period; -1 when none.
int64_t FindTrigger(uint64_t t0, uint64_t period, uint64_t from, uint64_t limit, uint16_t en, uint16_t prev,
                    uint16_t now);

}  // namespace zorvane::sim
