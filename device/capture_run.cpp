// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/capture_run.h"

namespace zv {

// Starts a capture, polls until the device reports it complete, then reads the samples back. Start
// stores the depth and hands over to Resume, which keeps no polling state, so a pending run
// continues by calling Resume again.
CaptureResult CaptureRun::Start(const CaptureSettings& s, std::span<uint16_t> out) {
  if (!dev_.Start(s)) return CaptureResult::StartFailed;
  depthK_ = s.DepthK;
  return Resume(out);
}

CaptureResult CaptureRun::Resume(std::span<uint16_t> out) {
  for (;;) {
    const PollChoice choice = hooks_.BeforePoll ? hooks_.BeforePoll() : PollChoice::Poll;
    if (choice == PollChoice::Suspend) return CaptureResult::Pending;
    if (choice == PollChoice::Cancel) {
      dev_.Stop();
      return CaptureResult::Cancelled;
    }
    const std::optional<bool> complete = dev_.CaptureComplete();
    if (!complete) return CaptureResult::PollFailed;
    if (*complete) break;
  }
  // Without the hook, the depth is that of this object's last successful Start.
  const uint32_t depthK = hooks_.Complete ? hooks_.Complete() : depthK_;
  if (!dev_.ReadBack(zorvane::protocol::kReadCapture, depthK, out)) return CaptureResult::ReadFailed;
  return CaptureResult::Complete;
}

}  // namespace zv
