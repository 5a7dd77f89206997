// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built-in decoders over an hour at 1 MHz (724,000,768 samples, kept by
// blocks as a long capture is), mostly idle as a real recording is: every
// 0.5 s one burst of traffic. I2C: a sensor read (address, command,
// repeated start, address, three bytes) at about 83 kHz; RS232: 16
// characters at 115200 baud; SPI: 16 words at 250 kHz. Each decodes the
// whole capture with its lines, as the decoder window does; the I2C one
// also into the annotation run the decoder pane shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "decoders/annotation_sources.h"
#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "model/sample_store.h"
#include "tests/decoders/signals.h"

namespace {

constexpr uint64_t kHourSamples = 724'000'768;
constexpr uint64_t kBurstEvery = 500'000;
constexpr uint32_t kPeriod = 1000;  // 1 MHz

// The hour: a burst (its words end at the idle level), idle to the next.
std::shared_ptr<const zv::SampleStore> Hour(const std::vector<uint16_t>& burst) {
  zv::SampleStoreBuilder b;
  for (uint64_t at = 0; at < kHourSamples; at += kBurstEvery) {
    const uint64_t n = std::min(kBurstEvery, kHourSamples - at);
    const uint64_t words = std::min<uint64_t>(burst.size(), n);
    b.Append(std::span<const uint16_t>(burst.data(), size_t(words)));
    b.AppendRun(burst.back(), n - words);
  }
  return std::make_shared<const zv::SampleStore>(b.Finish());
}

std::vector<uint16_t> I2cBurst() {
  zv::test::Wave w(1000);
  zv::test::I2cWriter m{w, 0, 1, 3, 10};
  m.Start();
  m.Byte(0xB4, true);
  m.Byte(0x07, true);
  m.Start();
  m.Byte(0xB5, true);
  m.Byte(0x3A, true);
  m.Byte(0x3B, true);
  m.Byte(0x9C, false);
  m.Stop();
  return w.s;
}

std::vector<uint16_t> UartBurst() {
  zv::test::Wave w(16 * 90 + 20);
  std::mt19937 rng(7);
  size_t at = 10;
  for (int k = 0; k < 16; ++k) at = w.Uart(0, at, 1e6 / 115200, rng() & 0xFF);
  return w.s;
}

std::vector<uint16_t> SpiBurst() {
  zv::test::Wave w(16 * 8 * 4 + 20, 0xFFFD);  // CS high, SCK low
  std::mt19937 rng(8);
  zv::test::SpiWriter m{w, 0, 1, 2, 3, 2, 4};
  m.Select(true);
  for (int k = 0; k < 16; ++k) m.Word(rng() & 0xFF, rng() & 0xFF);
  m.Select(false);
  return w.s;
}

const std::shared_ptr<const zv::SampleStore>& HourOf(char which) {
  static const auto i2c = Hour(I2cBurst()), uart = Hour(UartBurst()), spi = Hour(SpiBurst());
  return which == 'i' ? i2c : which == 'u' ? uart : spi;
}

template <class Decode>
void Run(benchmark::State& state, char which, Decode&& decode) {
  const zv::DecodeInput in{zv::DecodeSamples(HourOf(which), kHourSamples - 1), kPeriod};
  size_t items = 0;
  for (auto _ : state) {
    items = decode(in);
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = double(items);
  state.counters["store_MB"] = double(HourOf(which)->Bytes()) / (1 << 20);
}

void BM_I2cHour(benchmark::State& state) {
  zv::I2cResult r;
  Run(state, 'i', [&](const zv::DecodeInput& in) {
    zv::DecodeI2c(in, {0, 1}, r);
    return r.Items.size();
  });
}

void BM_I2cHourAnnotations(benchmark::State& state) {
  zv::BuiltinDecoder d;
  d.What = zv::BuiltinDecoder::Kind::I2c;
  d.I2c = {0, 1};
  Run(state, 'i', [&](const zv::DecodeInput& in) { return zv::RunDecoder(d, in.Samples, in.Rate)->TotalCount(); });
}

void BM_UartHour(benchmark::State& state) {
  zv::UartResult r;
  Run(state, 'u', [&](const zv::DecodeInput& in) {
    zv::DecodeUart(in, {0, 115200}, r);
    return r.Items.size();
  });
}

void BM_SpiHour(benchmark::State& state) {
  zv::SpiResult r;
  Run(state, 's', [&](const zv::DecodeInput& in) {
    zv::DecodeSpi(in, {0, 1, 2, 3, true, true}, r);
    return r.Words.size();
  });
}

void BM_FreqHour(benchmark::State& state) {
  zv::FreqResult r;
  Run(state, 'i', [&](const zv::DecodeInput& in) {
    zv::MeasureFrequencies(in, r);
    return size_t(r.Channels[0].PeriodCount);
  });
}

BENCHMARK(BM_I2cHour)->Name("Decode/hour/i2c")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_I2cHourAnnotations)->Name("Decode/hour/i2c_annotations")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UartHour)->Name("Decode/hour/uart")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpiHour)->Name("Decode/hour/spi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreqHour)->Name("Decode/hour/freq")->Unit(benchmark::kMillisecond);

}  // namespace
