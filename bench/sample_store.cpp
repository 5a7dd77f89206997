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

#include "long_captures.h"
#include "model/sample_store.h"

namespace {

using zv::bench::BuildHour;
using zv::bench::kHourSamples;

const zv::SampleStore& Hour() {
  static const zv::SampleStore s = BuildHour();
  return s;
}

const zv::SampleStore& Dense() {
  static const zv::SampleStore s = zv::bench::BuildDense(uint64_t(256) << 20);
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
  // What the store costs per change of any channel (a sparse capture's
  // measure; a dense one costs its samples).
  uint64_t changes = 0;
  s.ForEachChange(0, n - 1, 0xFFFF, [&changes](uint64_t, uint16_t) { ++changes; });
  state.counters["bytes_per_change"] = double(s.Bytes()) / double(changes ? changes : 1);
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
