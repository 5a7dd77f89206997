// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block store over long captures: an hour of I2C at 1 MHz (724,000,768
// samples, a burst of traffic every 0.5 s, idle between, as a real recording
// is) and a dense one (every channel toggling on every sample, 256M
// samples). Building it from pieces as a reader gives them, its bytes, the
// changes of 1920 plot columns over the whole capture, and a walk over every
// change of one channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/sample_store.h"

namespace {

constexpr uint64_t kHourSamples = 724'000'768;
constexpr uint64_t kBurstEvery = 500'000;

// Samples first.. of the hour: SCL (bit 0) and SDA (bit 1) high when idle; a
// burst of 40 clock pulses of 10 samples with SDA changing between them.
void HourPiece(uint64_t first, std::vector<uint16_t>& out) {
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

zv::SampleStore BuildHour() {
  zv::SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (uint64_t at = 0; at < kHourSamples; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), kHourSamples - at)));
    HourPiece(at, piece);
    b.Append(piece);
  }
  return b.Finish();
}

const zv::SampleStore& Hour() {
  static const zv::SampleStore s = BuildHour();
  return s;
}

const zv::SampleStore& Dense() {
  static const zv::SampleStore s = [] {
    zv::SampleStoreBuilder b;
    std::vector<uint16_t> piece(1 << 20);
    for (size_t j = 0; j < piece.size(); ++j) piece[j] = (j & 1) ? 0xFFFF : 0x0000;
    for (int i = 0; i < 256; ++i) b.Append(piece);
    return b.Finish();
  }();
  return s;
}

void BM_StoreBuildHour(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = BuildHour().Bytes();
  state.counters["store_MB"] = double(bytes) / (1 << 20);
  state.counters["samples_per_s"] =
      benchmark::Counter(double(kHourSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// What a plot of the whole capture into 1920 columns asks of the store.
void Columns(benchmark::State& state, const zv::SampleStore& s) {
  const uint64_t n = s.Length();
  uint16_t seen = 0;
  for (auto _ : state) {
    for (uint64_t c = 0; c < 1920; ++c) {
      const uint64_t a = n * c / 1920, e = n * (c + 1) / 1920 - 1;
      seen |= uint16_t(s.ChangesIn(a, e) ^ s.At(a));
    }
    benchmark::DoNotOptimize(seen);
  }
  state.counters["store_MB"] = double(s.Bytes()) / (1 << 20);
  state.counters["bytes_per_sample"] = double(s.Bytes()) / double(n);
}

void BM_StoreColumnsHour(benchmark::State& state) { Columns(state, Hour()); }
void BM_StoreColumnsDense(benchmark::State& state) { Columns(state, Dense()); }

// Every edge of SCL over the hour.
void BM_StoreWalkHour(benchmark::State& state) {
  size_t edges = 0;
  for (auto _ : state) {
    edges = 0;
    Hour().ForEachChange(0, kHourSamples - 1, 0x0001, [&](uint64_t, uint16_t) { ++edges; });
  }
  state.counters["edges"] = double(edges);
}

BENCHMARK(BM_StoreBuildHour)->Name("Store/build_hour")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreColumnsHour)->Name("Store/columns1920_hour")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreColumnsDense)->Name("Store/columns1920_dense256M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWalkHour)->Name("Store/walk_scl_hour")->Unit(benchmark::kMillisecond);

}  // namespace
