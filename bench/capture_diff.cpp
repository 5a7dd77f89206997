// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two captures compared: the analyser's 512K (every channel busy, one bit
// changed) and two 100M-sample sparse ones (an I2C burst every 0.5 ms, idle
// between; the second with its edges moved by a sample here and there, as
// a new run of the same firmware gives, compared with a tolerance).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/capture_diff.h"

namespace {

zv::Capture Of(zv::SampleStore s) {
  zv::Capture c;
  c.AddrEnd = s.Length() - 1;
  c.SetStore(std::move(s));
  return c;
}

std::vector<uint16_t> Busy() {
  std::vector<uint16_t> w(512 * 1024);
  for (size_t k = 0; k < w.size(); ++k) w[k] = uint16_t((k * 0x9E37u) >> 3 ^ (k >> 5));
  return w;
}

void BM_Diff512K(benchmark::State& state) {
  std::vector<uint16_t> a = Busy(), b = a;
  b[300001] ^= 0x0400;
  zv::Capture ca, cb;
  ca.SetSamples(a);
  ca.AddrEnd = a.size() - 1;
  cb.SetSamples(b);
  cb.AddrEnd = b.size() - 1;
  size_t spans = 0;
  for (auto _ : state) spans = zv::DiffCaptures(ca, cb, {}).Spans.size();
  state.counters["spans"] = double(spans);
}

constexpr uint64_t kSparse = 100'000'000;
constexpr uint64_t kBurstEvery = 25'000;  // 0.5 ms at 20 ns

// SCL (bit 0) and SDA (bit 1) idle high; a burst of 40 clocks of 20 samples.
// late: every 64th burst's clock edges a sample late.
zv::SampleStore Sparse(bool late) {
  zv::SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (uint64_t at = 0; at < kSparse; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), kSparse - at)));
    for (size_t j = 0; j < piece.size(); ++j) {
      const uint64_t k = at + j, burst = k / kBurstEvery;
      const uint64_t in = k % kBurstEvery - (late && burst % 64 == 0 ? 1 : 0);
      uint16_t w = 0x0003;
      if (k % kBurstEvery >= 1 && in < 800)
        w = uint16_t(((in % 20) < 10 ? 0 : 1) | ((((in / 20) * 2654435761u) >> 7) & 1) << 1);
      piece[j] = w;
    }
    b.Append(piece);
  }
  return b.Finish();
}

void BM_Diff100MSparse(benchmark::State& state) {
  static const zv::Capture a = Of(Sparse(false)), b = Of(Sparse(true));
  zv::DiffOptions o;
  o.Tolerance = uint64_t(state.range(0));
  size_t spans = 0;
  for (auto _ : state) spans = zv::DiffCaptures(a, b, o).Spans.size();
  state.counters["spans"] = double(spans);
}

}  // namespace

BENCHMARK(BM_Diff512K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff100MSparse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
