// Captures 16K samples at 20 ns with no trigger from the analyser (with
// ZORVANE_KIT=sim, the simulated one) and writes them to FILE as
// little-endian 16-bit words, bit i = channel i + 1 (the BIN export's
// format: sigrok-cli -I binary:numchannels=16 -i FILE reads it).
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "device/device_client.h"
#include "model/errors.h"
#include "model/file_io.h"

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: capture_samples FILE\n"), 2;
  zv::DeviceClient analyser;
  zv::CaptureSettings settings;  // divider 2 (20 ns), no trigger word
  settings.DepthK = 16;
  settings.TrigK = 0;
  if (!analyser.Start(settings)) return std::fprintf(stderr, "the start command failed\n"), 1;
  for (int poll = 0;; ++poll) {  // the analyser's own time: at most a few seconds
    const std::optional<bool> complete = analyser.CaptureComplete();
    if (!complete || poll == 1000) return std::fprintf(stderr, "no complete capture\n"), 1;
    if (*complete) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<uint16_t> words(settings.DepthK * 1024);
  if (!analyser.ReadBack(zorvane::protocol::kReadCapture, settings.DepthK, words))
    return std::fprintf(stderr, "the read-back failed\n"), 1;
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
  try {
    zv::WriteFileAtomically(argv[1], bytes);
  } catch (const zv::FileError& e) {
    return std::fprintf(stderr, "%s\n", e.what()), 1;
  }
  std::printf("%zu samples written to %s\n", words.size(), argv[1]);
  return 0;
}
