// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Captures 16K samples at 20 ns with no trigger from the analyser (with
// ZORVANE_KIT=sim, the simulated one) and writes them to FILE as
// little-endian 16-bit words, bit i = channel i + 1 (the BIN export's
// format: sigrok-cli -I binary:numchannels=16 -i FILE reads it).
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "device/capture_run.h"
#include "device/device_client.h"
#include "model/errors.h"
#include "model/file_io.h"

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: capture_samples FILE\n"), 2;
  zv::DeviceClient analyser;
  zv::CaptureSettings settings;  // divider 2 (20 ns), no trigger word
  settings.DepthK = 16;
  settings.TrigK = 0;
  int polls = 0;
  zv::CaptureHooks hooks;
  // A poll every 10 ms; the analyser's own time is at most a few seconds.
  hooks.BeforePoll = [&polls] {
    if (polls++ == 0) return zv::PollChoice::Poll;
    if (polls > 1000) return zv::PollChoice::Cancel;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return zv::PollChoice::Poll;
  };
  std::vector<uint16_t> words(settings.DepthK * 1024);
  switch (zv::CaptureRun(analyser, std::move(hooks)).Start(settings, words)) {
    case zv::CaptureResult::Complete: break;
    case zv::CaptureResult::StartFailed: return std::fprintf(stderr, "the start command failed\n"), 1;
    case zv::CaptureResult::ReadFailed: return std::fprintf(stderr, "the read-back failed\n"), 1;
    default: return std::fprintf(stderr, "no complete capture\n"), 1;
  }
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
  try {
    zv::WriteFileAtomically(argv[1], bytes);
  } catch (const zv::FileError& e) { return std::fprintf(stderr, "%s\n", e.what()), 1; }
  std::printf("%zu samples written to %s\n", words.size(), argv[1]);
  return 0;
}
