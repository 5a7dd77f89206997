// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The overview strip's activity over a billion-sample capture (bursts of
// traffic on four channels, idle between, busier in some stretches than in
// others) in 1920 columns, as the strip draws it after each new capture or
// resize; and over the analyser's 512K capture, every channel busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "long_captures.h"
#include "view/overview.h"

namespace {

constexpr uint64_t kBillion = 1'000'000'000;

zv::Capture Billion() {
  zv::SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (uint64_t at = 0; at < kBillion; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), kBillion - at)));
    for (size_t j = 0; j < piece.size(); ++j) {
      const uint64_t k = at + j;
      // A burst of 2000 samples every 1M, every 100K in the second tenth.
      const uint64_t every = (k / 100'000'000) == 1 ? 100'000 : 1'000'000;
      const uint64_t in = k % every;
      piece[j] = in < 2000 ? uint16_t((in / 7) & 0x000F) : uint16_t(0x0003);
    }
    b.Append(piece);
  }
  zv::Capture c;
  c.AddrEnd = kBillion - 1;
  c.SetStore(b.Finish());
  return c;
}

void BM_OverviewBillion(benchmark::State& state) {
  static const zv::Capture c = Billion();
  int busy = 0;
  for (auto _ : state) {
    const zv::OverviewActivity a = zv::ActivityOf(c, int(state.range(0)));
    busy = a.Level(0, 0x000F);
    benchmark::DoNotOptimize(busy);
  }
}

// The hour of I2C (724M samples, a burst every 0.5 s).
void BM_OverviewHour(benchmark::State& state) {
  static const zv::Capture c = [] {
    zv::Capture h;
    h.SetStore(zv::bench::BuildHour());
    h.AddrEnd = h.Held() - 1;
    return h;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(zv::ActivityOf(c, 1920).Columns.data());
}

void BM_Overview512K(benchmark::State& state) {
  std::vector<uint16_t> w(512 * 1024);
  for (size_t k = 0; k < w.size(); ++k) w[k] = uint16_t(k * 0x9E37u >> 3);
  zv::Capture c;
  c.SetSamples(w);
  c.AddrEnd = w.size() - 1;
  for (auto _ : state) benchmark::DoNotOptimize(zv::ActivityOf(c, 1920).Columns.data());
}

}  // namespace

BENCHMARK(BM_OverviewBillion)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overview512K)->Unit(benchmark::kMillisecond);
