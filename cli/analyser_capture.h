// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One capture on the analyser (the simulated one with ZORVANE_KIT=sim) into
// a capture in memory, its waits and cancelling the caller's: the Python
// module's capture() ('zorvane-cli capture' has its own loop, cli/capture_job.h,
// with the progress line and the continuous runs).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/capture_loader.h"
#include "model/capture_tables.h"

namespace zv::cli {

// No analyser, a failed transfer or a cancelled capture: the device text.
class CaptureFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AnalyserCapture {
  std::string PeriodText = "20ns";  // an item of the period box (external clock entries too)
  int DepthK = 512;                 // 1..512
  int TrigK = 8;                    // below DepthK
  ChannelTable Channels;
  TriggerWords Trigger;
  // Asked before every status poll (the first one too): true stops the
  // analyser. The caller waits in it as long as it likes between polls.
  std::function<bool()> Cancelled;
  // Once the capture is complete, before the samples are read back.
  std::function<void()> Reading;
};

// Makes the words read back from the analyser the capture of lc, taken at
// period-box entry periodIndex (its text periodText) with lc's tables.
void SetAnalyserCapture(LoadedCapture& lc, std::vector<uint16_t> words, int depthK, int trigK, int periodIndex,
                        const std::string& periodText);

// Starts the capture, waits for it and reads it back. Throws UsageError for
// a setting out of range, CaptureFailed for the analyser.
LoadedCapture CaptureFromAnalyser(const AnalyserCapture& a);

}  // namespace zv::cli
