// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "simulator/capture.h"

#include <algorithm>

#include "simulator/scenario.h"

namespace zorvane::sim {

int64_t FindTrigger(uint64_t t0, uint64_t period, uint64_t from, uint64_t limit, uint16_t en, uint16_t prev,
                    uint16_t now) {
  // Sample 0 has no sample before it to compare with prev.
  if (from == 0) from = 1;
  constexpr size_t kBlock = 65536;
  // The extra word holds the sample before the block, so a trigger across two blocks is found too.
  std::vector<uint16_t> block(kBlock + 1);
  uint64_t k = from;  // the candidate trigger sample of block[1]
  const uint64_t end = from + limit;
  while (k < end) {
    const size_t n = size_t(std::min<uint64_t>(kBlock, end - k));
    scenario::Fill(t0 + (k - 1) * period, period, block.data(), n + 1);
    for (size_t i = 1; i <= n; ++i) {
      if (((block[i - 1] ^ prev) & en) == 0 && ((block[i] ^ now) & en) == 0) return int64_t(k + i - 1);
    }
    k += n;
  }
  return -1;
}

CaptureEngine::CaptureEngine() : memory_(kMemoryWords, 0) {}

void CaptureEngine::Start(const StartCommand& cmd, uint64_t nowNs) {
  cmd_ = cmd;
  st_ = CaptureStatus{};
  st_.running = true;
  st_.startNs = nowNs;
  uint64_t t0 = nowNs;
  if (cmd.divider == kDividerExtRising || cmd.divider == kDividerExtFalling) {
    const uint64_t offset = cmd.divider == kDividerExtRising ? 0 : kExternalFallingOffsetNs;
    st_.periodNs = kExternalClockPeriodNs;
    // The first clock edge at or after the start.
    const uint64_t shifted = nowNs + kExternalClockPeriodNs - offset;
    // Rounds up to a whole period; the period added above and taken off here keeps the unsigned
    // difference from wrapping near time 0. For a start at 1200 ns the rising edge is at 2000, the
    // falling one at 1500.
    t0 = (shifted + kExternalClockPeriodNs - 1) / kExternalClockPeriodNs * kExternalClockPeriodNs -
         kExternalClockPeriodNs + offset;
  } else {
    st_.periodNs = uint64_t(cmd.divider) * 10;
  }
  st_.samples = cmd.DepthK() * 1024;
  // A trigger position at or beyond the depth puts the trigger on the last sample.
  const uint64_t trigIdx = std::min<uint64_t>(uint64_t(cmd.trigPos) * 1024, st_.samples - 1);
  st_.triggerIndex = uint32_t(trigIdx);

  // The trigger is armed once the pre-trigger part of the memory is full.
  int64_t k = int64_t(trigIdx);
  if (cmd.enMask != 0) {
    // At 10 ns, 20 ms is 2000000 samples; at 1000 ns it is 20000, raised to 65536. The period is
    // not 0 here, as divider 0 was handled above.
    const uint64_t limit = std::clamp(kSearchSignalNs / st_.periodNs, kMinSearchSamples, kMaxSearchSamples);
    k = FindTrigger(t0, st_.periodNs, trigIdx, limit, cmd.enMask, cmd.prevMask, cmd.nowMask);
  }
  if (k < 0) return;  // waits for ever, like the hardware
  st_.triggerFound = true;
  // k is at least trigIdx; with 1500 and 1024, word 0 is sample 476 of the grid.
  st_.firstSampleNs = t0 + (uint64_t(k) - trigIdx) * st_.periodNs;
  const uint64_t lastSampleNs = st_.firstSampleNs + uint64_t(st_.samples - 1) * st_.periodNs;
  const uint64_t duration = lastSampleNs + st_.periodNs - nowNs;
  st_.completeAtNs = nowNs + std::min(duration, kMaxCaptureNs);
}

void CaptureEngine::Stop() {
  st_.running = false;
  st_.complete = false;
}

bool CaptureEngine::Poll(uint64_t nowNs, bool instant) {
  if (st_.complete) return true;
  if (!st_.running || !st_.triggerFound) return false;
  if (!instant && nowNs < st_.completeAtNs) return false;
  scenario::Fill(st_.firstSampleNs, st_.periodNs, memory_.data(), st_.samples);
  st_.running = false;
  st_.complete = true;
  return true;
}

}  // namespace zorvane::sim
