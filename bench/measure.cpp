// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measurements of a full capture (512K samples) as the window makes them:
// the pulse under the mouse (the edge index built, as it is after the first
// hover of a capture), the first hover of a capture (snapshot and one
// channel's index), and the "测量" dock between cursors round the whole
// capture.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/main_form.h"
#include "model/sample_period.h"
#include "view/measurements.h"
#include "view/paint.h"

namespace {

enum class Traffic { Toggling, QuietButTheEnd };

void Fill(zv::MainForm& f, Traffic t) {
  zv::CaptureState& st = f.St;
  st.AddrEnd = zv::kSampleWords - 1;
  zv::Capture c;
  c.EditWords().resize(zv::kSampleWords);
  for (uint32_t k = 0; k < zv::kSampleWords; ++k)
    c.EditWords()[k] = t == Traffic::Toggling ? uint16_t(k % 2 ? 0xFFFF : 0x0000) : uint16_t(0);
  if (t == Traffic::QuietButTheEnd) c.EditWords()[st.AddrEnd] = 0xFFFF;
  c.AddrEnd = st.AddrEnd;
  c.Source = zv::CaptureSource::Analyser;
  c.Rate = zv::SampleRate::OfEntry(zv::kSamplePeriods[zv::kDefaultPeriodIndex]);
  c.Clock = zv::ClockOfEntry(zv::kDefaultPeriodIndex);
  st.SetCapture(std::move(c));
}

// Axis Y of the centre of display row r (channel r + 1 with every channel shown).
double RowY(int r) { return zv::RowLowY(r) + 0.5; }

void Hover(benchmark::State& state, Traffic t) {
  zv::MainForm f;
  Fill(f, t);
  zv::Measurements m;
  benchmark::DoNotOptimize(m.HoverLines(f, 0, RowY(7)));  // the index of channel 8
  uint32_t s = 0;
  for (auto _ : state) {
    s = (s + 7919) % zv::kSampleWords;  // somewhere else each time, as a moving mouse is
    benchmark::DoNotOptimize(m.HoverLines(f, s + 0.5, RowY(7)));
  }
}

void BM_Hover(benchmark::State& state) { Hover(state, Traffic::Toggling); }
void BM_HoverQuiet(benchmark::State& state) { Hover(state, Traffic::QuietButTheEnd); }

void BM_FirstHover(benchmark::State& state) {
  zv::MainForm f;
  Fill(f, Traffic::Toggling);
  zv::Measurements m;
  for (auto _ : state) {
    m.CaptureChanged();
    benchmark::DoNotOptimize(m.HoverLines(f, 1000.5, RowY(7)));
  }
}

void BM_BetweenCursors(benchmark::State& state) {
  zv::MainForm f;
  Fill(f, Traffic::Toggling);
  f.PlotLogic.SetMarker(zv::PlotModel::kCursor1Line, 0);
  f.PlotLogic.SetMarker(zv::PlotModel::kCursor2Line, f.St.AddrEnd);
  zv::Measurements m;
  benchmark::DoNotOptimize(m.BetweenCursors(f));  // every channel's index
  for (auto _ : state) benchmark::DoNotOptimize(m.BetweenCursors(f));
  state.SetItemsProcessed(int64_t(state.iterations()) * zv::kSampleWords * 16);
}

}  // namespace

BENCHMARK(BM_Hover)->Name("Measure/hover")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverQuiet)->Name("Measure/hover_quiet")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstHover)->Name("Measure/first_hover")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BetweenCursors)->Name("Measure/between_cursors_512K_x16")->Unit(benchmark::kMillisecond);
