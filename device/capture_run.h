// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One capture on the analyser, from the start command to the read-back of
// its samples: start, status polls until the analyser reports the capture
// complete, read-back. The caller's hooks decide when each poll happens: a
// program without a window waits between polls and may cancel; the window
// polls once per tick of its poll timer and comes back (Resume) on the next.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "device/device_client.h"

namespace zv {

enum class PollChoice {
  Poll,     // ask for the status now
  Suspend,  // not now: the caller comes back with Resume
  Cancel,   // stop the analyser and end the run
};

enum class CaptureResult {
  Pending,      // suspended before a poll: the capture runs on
  Complete,     // read back into the samples
  StartFailed,  // the start command's transfer failed
  PollFailed,   // a status poll's transfer failed
  ReadFailed,   // the read-back failed: the samples are untouched
  Cancelled,    // a hook cancelled; the stop command was sent
};

struct CaptureHooks {
  // Before every status poll (the first one too); nothing: poll at once.
  std::function<PollChoice()> BeforePoll;
  // Once the analyser reports the capture complete, before the read-back:
  // the depth to read in K samples (nothing: the start command's). When it
  // throws, nothing is read.
  std::function<uint32_t()> Complete;
};

class CaptureRun {
 public:
  CaptureRun(DeviceClient& dev, CaptureHooks hooks) : dev_(dev), hooks_(std::move(hooks)) {}

  // Sends the start command, then polls as the hooks say; a completed
  // capture is read into out (as many words as fit).
  CaptureResult Start(const CaptureSettings& s, std::span<uint16_t> out);
  // Polls a capture started before (by this run or an earlier one) as the
  // hooks say, and reads it into out once complete.
  CaptureResult Resume(std::span<uint16_t> out);

 private:
  DeviceClient& dev_;
  CaptureHooks hooks_;
  uint32_t depthK_ = 0;
};

}  // namespace zv
