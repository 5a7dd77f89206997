// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Long captures for the benchmarks, built once per process: an hour of I2C
// at 1 MHz (724,000,768 samples, a burst of traffic every 0.5 s, idle
// between, as a real recording is) and a dense one (every channel toggling
// on every sample).
#include <cstdint>
#include <vector>

#include "model/sample_store.h"

namespace zv::bench {

inline constexpr uint64_t kHourSamples = 724'000'768;
inline constexpr uint64_t kBurstEvery = 500'000;

// Samples first.. of the hour: SCL (bit 0) and SDA (bit 1) high when idle; a
// burst of 40 clock pulses of 10 samples with SDA changing between them.
inline void HourPiece(uint64_t first, std::vector<uint16_t>& out) {
  for (size_t j = 0; j < out.size(); ++j) {
    const uint64_t k = first + j;
    const uint64_t in = k % kBurstEvery;
    uint16_t w = 0x0003;
    if (in < 800) {
      const uint64_t bit = in / 20;
      w = uint16_t(((in % 20) < 10 ? 0 : 1) | (((bit * 2654435761u) >> 7) & 1) << 1);
    }
    out[j] = w;
  }
}

inline SampleStore BuildHour() {
  SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (uint64_t at = 0; at < kHourSamples; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), kHourSamples - at)));
    HourPiece(at, piece);
    b.Append(piece);
  }
  return b.Finish();
}

// samples words, all 16 channels toggling on every one.
inline SampleStore BuildDense(uint64_t samples) {
  SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (size_t j = 0; j < piece.size(); ++j) piece[j] = (j & 1) ? 0xFFFF : 0x0000;
  for (uint64_t at = 0; at < samples; at += piece.size())
    b.Append(std::span<const uint16_t>(piece).first(size_t(std::min<uint64_t>(piece.size(), samples - at))));
  return b.Finish();
}

}  // namespace zv::bench
