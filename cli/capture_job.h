// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What `capture` takes once (the settings, the device) and the one capture
// it reads back, shared by the single and the continuous capture.
#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "cli/args.h"
#include "device/device_client.h"
#include "files/capture_loader.h"

namespace zv::cli {

struct CaptureJob {
  std::string PeriodText;
  int PeriodIndex = 0;
  int DepthK = 512;
  int TrigK = 8;
  LoadedCapture Lc;  // the channel table and trigger words; the capture read last
  CaptureSettings Settings;
};

// Set by SIGINT and SIGTERM while a capture runs.
extern volatile std::sig_atomic_t g_captureInterrupted;

// One capture on dev into job.Lc (its box texts too). Nothing on a
// cancelled capture (Ctrl+C; the analyser is told) or a failed transfer:
// the line to print is in failure then.
std::optional<bool> TakeCapture(DeviceClient& dev, CaptureJob& job, Io& io, std::string& failure);

// `capture --continuous`: the captures until --count, --seconds, Ctrl+C or
// the stop condition.
int CaptureContinuously(const Parsed& p, Io& io, DeviceClient& dev, CaptureJob& job);

}  // namespace zv::cli
