// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Paint of a whole long capture into 1920 columns: the window's model
// (rows, bus points, labels) and the pixel lines of every channel row. An
// hour of I2C (724M samples, mostly idle) and a billion dense samples (every
// channel toggling on every sample).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "long_captures.h"
#include "model/main_form.h"
#include "view/paint.h"
#include "view/plot_decimate.h"

namespace {

std::unique_ptr<zv::MainForm> FormOf(zv::SampleStore store) {
  auto f = std::make_unique<zv::MainForm>();
  zv::Capture c;
  c.AddrEnd = store.Length() - 1;
  c.Store = std::move(store);
  f->St.AddrEnd = c.AddrEnd;
  f->St.SetCapture(std::move(c));
  return f;
}

void PaintWhole(benchmark::State& state, zv::MainForm& f) {
  const zv::SamplePos n = f.St.Cap->Length();
  std::vector<zv::PixelLine> lines;
  const zv::PlotView view{0, double(n), 0, 32, 1920, 900};
  for (auto _ : state) {
    zv::Paint(f, 0, n);
    lines.clear();
    for (const zv::PlotChannel& c : f.PlotLogic.Channel) {
      if (const zv::SampleLine* l = c.Samples()) zv::DecimateSampleLine(*l, view, lines);
      else zv::DecimateChannel(c, view, lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = double(lines.size());
  state.counters["samples"] = double(n);
}

void BM_PaintHour(benchmark::State& state) {
  static const auto f = FormOf(zv::bench::BuildHour());
  PaintWhole(state, *f);
}

void BM_PaintDenseBillion(benchmark::State& state) {
  static const auto f = FormOf(zv::bench::BuildDense(uint64_t(1) << 30));
  PaintWhole(state, *f);
}

BENCHMARK(BM_PaintHour)->Name("Paint/hour724M_1920px")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDenseBillion)->Name("Paint/dense1G_1920px")->Unit(benchmark::kMillisecond);

}  // namespace
