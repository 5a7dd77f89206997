// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Paint over a full 512K-sample window: a quiet capture, a plausible mix of
// traffic and the worst case (all 16 channels toggling on every sample).
// Channel rows are lines drawn from the samples (sample_lines), which store
// no points; points are those of the bus rows and the markers.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/main_form.h"
#include "view/paint.h"

namespace {

using zv::kSampleWords;

// Makes words (512K of them) the window's capture.
void SetWords(zv::MainForm& f, std::vector<uint16_t> words) {
  zv::Capture c;
  c.EditWords() = std::move(words);
  c.AddrEnd = kSampleWords - 1;
  f.St.SetCapture(std::move(c));
  f.St.AddrEnd = kSampleWords - 1;
}

std::vector<uint16_t> Toggling() {
  std::vector<uint16_t> w(kSampleWords);
  for (uint32_t s = 0; s < kSampleWords; ++s) w[s] = (s & 1) ? 0xFFFF : 0x0000;
  return w;
}

// 8N1 frames of text on one channel, idle high, bitSamples samples per bit.
void Serial(std::vector<uint16_t>& buf, int channel, uint32_t bitSamples, const std::string& text) {
  const uint16_t bit = uint16_t(1u << channel);
  uint32_t s = 0;
  size_t k = 0;
  while (s < kSampleWords) {
    const uint8_t c = uint8_t(text[k++ % text.size()]);
    // idle, start, 8 data bits (LSB first), stop
    int levels[11] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int b = 0; b < 8; ++b) levels[2 + b] = (c >> b) & 1;
    for (int level : levels)
      for (uint32_t i = 0; i < bitSamples && s < kSampleWords; ++i, ++s)
        buf[s] = uint16_t(level ? buf[s] | bit : buf[s] & ~bit);
  }
}

// A capture of mixed traffic: clocks at three rates, a counter shown as an
// 8-bit bus, RS232 text, bursts of an SPI-like clock with data, and an
// I2C-like pair with long idle stretches.
void Scenario(zv::MainForm& f) {
  std::vector<uint16_t> buf(kSampleWords);
  for (uint32_t s = 0; s < kSampleWords; ++s) {
    uint16_t w = 0;
    w |= ((s / 4) & 1) << 0;                // fast clock
    w |= ((s / 32) & 1) << 1;               // slower clock
    w |= ((s / 1000) & 1) << 2;             // slow clock
    w |= uint16_t(((s / 64) & 0xFF) << 3);  // counter, channels 4..11
    const uint32_t burst = s % 8192;        // SPI-like burst of 8 bytes every 8192 samples
    if (burst < 1024) {
      w |= ((burst / 8) & 1) << 12;                        // SCK
      w |= (((burst / 16) * 2654435761u >> 7) & 1) << 13;  // data
    }
    const uint32_t frame = s % 20000;  // I2C-like: a transaction every 20000 samples
    if (frame < 2000) {
      w |= ((frame / 50) & 1) << 14;
      w |= (((frame / 100) * 40503u >> 5) & 1) << 15;
    } else {
      w |= (1u << 14) | (1u << 15);
    }
    buf[s] = w;
  }
  Serial(buf, 11, 87, "Zorvane logic analyser, serial line test 0123456789\r\n");
  SetWords(f, std::move(buf));
  for (int i = 3; i <= 10; ++i) {  // the counter as one bus
    f.St.Channels.ChnValid[i] = 0;
    f.St.Channels.ChnGrp[i] = 1;
  }
  f.St.Channels.GrpChnCount[0] = 8;
  f.St.Channels.GrpName[0] = "Counter";
}

double PeakRssMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void Run(benchmark::State& state, void (*fill)(zv::MainForm&)) {
  auto f = std::make_unique<zv::MainForm>();
  fill(*f);
  for (auto _ : state) {
    zv::Paint(*f, 0, kSampleWords);
    benchmark::DoNotOptimize(f->PlotLogic.Channel[0].Count());
  }
  size_t points = 0, sampleLines = 0;
  for (const auto& c : f->PlotLogic.Channel) {
    points += c.Count();
    sampleLines += c.Samples() != nullptr;
  }
  state.counters["points"] = double(points);
  state.counters["sample_lines"] = double(sampleLines);
  state.counters["point_MB"] = double(points * sizeof(zv::PlotPoint)) / (1024.0 * 1024.0);
  state.counters["labels"] = double(f->St.BusLabelCount);
  state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_PaintQuiet(benchmark::State& state) {
  Run(state, [](zv::MainForm& f) { SetWords(f, std::vector<uint16_t>(kSampleWords, 0x5A3C)); });
}
void BM_PaintScenario(benchmark::State& state) { Run(state, Scenario); }
void BM_PaintWorst(benchmark::State& state) {
  Run(state, [](zv::MainForm& f) { SetWords(f, Toggling()); });
}

// The first worst-case paint of a fresh window: every point lands in memory
// the process has not touched yet (the steady-state figure above reuses the
// lines' storage from the paint before).
void BM_PaintWorstCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<zv::MainForm>();
    SetWords(*f, Toggling());
    state.ResumeTiming();
    zv::Paint(*f, 0, kSampleWords);
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakRssMB();
}

BENCHMARK(BM_PaintQuiet)->Name("Paint/quiet")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScenario)->Name("Paint/scenario")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWorst)->Name("Paint/worst")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWorstCold)->Name("Paint/worst_cold")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
