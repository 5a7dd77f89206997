// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Post-processing of one full capture (512K samples): glitch scan with and
// without the filter, and the real-time frequency measurement.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "model/capture_state.h"
#include "model/frequency.h"
#include "model/glitch.h"

namespace {

// Busy traffic: every channel toggles at its own rate, with one-sample
// pulses sprinkled in, so most words differ from their neighbour.
zv::Capture Busy() {
  std::mt19937 rng(7);
  zv::Capture c;
  c.EditWords().resize(zv::kSampleWords);
  for (uint32_t k = 0; k < zv::kSampleWords; ++k) {
    uint16_t w = 0;
    for (int ch = 0; ch < 16; ++ch) w |= uint16_t(((k >> (ch % 8)) & 1) << ch);
    if (rng() % 64 == 0) w ^= uint16_t(1u << (rng() % 16));
    c.EditWords()[k] = w;
  }
  c.AddrEnd = zv::kSampleWords - 1;
  return c;
}

void FillBusy(zv::CaptureState& st) {
  st.SetCapture(Busy());
  st.AddrEnd = zv::kSampleWords - 1;
}

void GlitchScan(benchmark::State& state, bool filter) {
  zv::CaptureState st;
  FillBusy(st);
  const zv::CapturePtr original = st.Cap;
  for (auto _ : state) {
    if (filter) {
      state.PauseTiming();
      st.Cap = original;  // the filter replaces the capture with the filtered one
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(zv::CheckGlitches(st, filter));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * zv::kSampleWords);
}

void BM_GlitchScan(benchmark::State& state) { GlitchScan(state, false); }
void BM_GlitchFilter(benchmark::State& state) { GlitchScan(state, true); }

void BM_FreqMeasure(benchmark::State& state) {
  zv::CaptureState st;
  FillBusy(st);
  for (auto _ : state) {
    auto e = zv::RisingEdges(st.Cap->Store, st.AddrEnd, 0x0001);
    benchmark::DoNotOptimize(zv::FrequencyPanelText("01.Channel", e, 10));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * zv::kSampleWords);
}

}  // namespace

BENCHMARK(BM_GlitchScan)->Name("Glitch/scan512K")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlitchFilter)->Name("Glitch/scan512K_filter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreqMeasure)->Name("Freq/measure512K")->Unit(benchmark::kMillisecond);
