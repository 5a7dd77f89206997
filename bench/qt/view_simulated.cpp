// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated analyser's own signal scenario (20 ns, a full 512K capture)
// through the real Paint and the real plot widget: what a user sees after
// "whole capture" on the demo.
//   Paint/simulated  lay out and fill the plot for the whole capture
//   Draw/simulated   render that plot into a 1920 x 1000 image
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "bench_app.h"
#include "model/main_form.h"
#include "simulator/scenario.h"
#include "view/paint.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

std::unique_ptr<MainForm> SimulatedCapture() {
  auto f = std::make_unique<MainForm>();
  Capture c;
  c.EditWords().resize(kSampleWords);
  zorvane::sim::scenario::Fill(0, 20, c.EditWords().data(), kSampleWords);
  c.AddrEnd = kSampleWords - 1;
  c.Source = CaptureSource::Analyser;
  c.Rate = 20;
  f->St.SetCapture(std::move(c));
  return f;
}

void BM_PaintSimulated(benchmark::State& state) {
  auto f = SimulatedCapture();
  for (auto _ : state) {
    Paint(*f, 0, kSampleWords);
    benchmark::DoNotOptimize(f->PlotLogic.Channel[0].Count());
  }
  size_t points = 0;
  for (const auto& c : f->PlotLogic.Channel) points += c.Count();
  state.counters["points"] = double(points);
}

void BM_DrawSimulated(benchmark::State& state) {
  EnsureApplication();
  auto f = SimulatedCapture();
  Paint(*f, 0, kSampleWords);
  DrawLoop(state, f->PlotLogic);
}

BENCHMARK(BM_PaintSimulated)->Name("Paint/simulated")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSimulated)->Name("Draw/simulated")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
