// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing a full 512K-sample window into a 1920 x 1000 image: the plot holds
// the points Paint would put in it (two per channel edge, four per bus change,
// the two ends), so the figures show whether drawing costs pixels or points.
//   Draw/quiet    16 flat channel rows
//   Draw/scenario clocks of 1 MHz and 100 kHz at 20 ns, a 4-bit counter as a
//                 bus and as channels, sparse rows
//   Draw/worst    16 channel rows toggling at every sample (16 x 1M points)
//   Draw/worst_painted  the same capture through Paint: its channel rows
//                 are lines drawn from the samples, not points
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <memory>
#include "bench_app.h"

#include "model/main_form.h"
#include "view/paint.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

constexpr uint32_t kWindow = 524288;

double Low(int row) { return 30.5 - 2 * row; }

// A channel row whose level at sample s is level(s).
void ChannelRow(PlotModel& m, int ch, int row, const std::function<int(uint32_t)>& level) {
  PlotChannel& c = m.Channel[size_t(ch)];
  c.Clear();
  c.Color = clLime;
  int prev = level(0);
  c.AddXY(0, Low(row) + prev);
  for (uint32_t s = 1; s < kWindow; ++s) {
    const int now = level(s);
    if (now != prev) {
      c.AddXY(s, Low(row) + prev);
      c.AddXY(s, Low(row) + now);
      prev = now;
    }
  }
  c.AddXY(kWindow, Low(row) + prev);
}

// A bus row on plot channels ch and 16 + ch whose value at s is value(s).
void BusRow(PlotModel& m, int ch, int row, const std::function<uint32_t(uint32_t)>& value) {
  PlotChannel& a = m.Channel[size_t(ch)];
  PlotChannel& b = m.Channel[size_t(16 + ch)];
  a.Clear();
  b.Clear();
  a.Color = b.Color = clAqua;
  const double w = kWindow / 128;
  const double lo = Low(row);
  int u = 0;
  a.AddXY(0, lo);
  b.AddXY(0, lo + 1);
  uint32_t prev = value(0);
  for (uint32_t s = 1; s < kWindow; ++s) {
    const uint32_t now = value(s);
    if (now == prev) continue;
    a.AddXY(s - w, lo + u);
    b.AddXY(s - w, lo + 1 - u);
    u = 1 - u;
    a.AddXY(s, lo + u);
    b.AddXY(s, lo + 1 - u);
    prev = now;
  }
  a.AddXY(kWindow, lo + u);
  b.AddXY(kWindow, lo + 1 - u);
}

void Markers(PlotModel& m) {
  m.XAxis.SetMinSpan(0, kWindow);
  m.SetMarker(PlotModel::kTriggerLine, 8192);
  m.Channel[PlotModel::kTriggerLine].Color = clRed;
  m.SetMarker(PlotModel::kCursor1Line, 100000);
  m.Channel[PlotModel::kCursor1Line].Color = clFuchsia;
  m.SetMarker(PlotModel::kCursor2Line, 300000);
  m.Channel[PlotModel::kCursor2Line].Color = clBlue;
  m.SetMarker(PlotModel::kMoveCursorLine, 0);
  m.Channel[PlotModel::kMoveCursorLine].Color = clTeal;
}

void Label(PlotModel& m, int row, const char* text, double startX) {
  PlotAnnotation& a = m.Annotation(m.AddAnnotation());
  a.Text = text;
  a.X = 100 * (startX + kWindow / 100.0) / kWindow;
  a.Y = 100.0 * (2 * (15 - row) + 1) / 32;
}

std::unique_ptr<PlotModel> Quiet() {
  auto m = std::make_unique<PlotModel>();
  for (int i = 0; i < 16; ++i) {
    ChannelRow(*m, i, i, [i](uint32_t) { return i & 1; });
    Label(*m, i, i & 1 ? "1" : "0", 0);
  }
  Markers(*m);
  return m;
}

std::unique_ptr<PlotModel> Worst() {
  auto m = std::make_unique<PlotModel>();
  for (int i = 0; i < 16; ++i) ChannelRow(*m, i, i, [i](uint32_t s) { return int((s + uint32_t(i)) & 1); });
  Markers(*m);
  return m;
}

std::unique_ptr<PlotModel> Scenario() {
  auto m = std::make_unique<PlotModel>();
  // At 20 ns: 1 MHz is 50 samples a period, 100 kHz 500.
  ChannelRow(*m, 0, 0, [](uint32_t s) { return int(s / 25 % 2); });
  ChannelRow(*m, 1, 1, [](uint32_t s) { return int(s / 250 % 2); });
  // A 4-bit counter stepping every 100 samples, as a bus and as channels.
  BusRow(*m, 2, 2, [](uint32_t s) { return s / 100 % 16; });
  for (int bit = 0; bit < 4; ++bit)
    ChannelRow(*m, 6 + bit, 3 + bit, [bit](uint32_t s) { return int(s / 100 % 16 >> bit & 1); });
  // Sparse rows: a few hundred edges each, some long quiet stretches.
  for (int i = 10; i < 16; ++i) {
    const int row = 7 + (i - 10);
    ChannelRow(*m, i, row, [i](uint32_t s) {
      const uint32_t h = (s / 97) * 2654435761u + uint32_t(i);
      return int((h >> 28) & 1) & int(s < 400000);
    });
    Label(*m, row, "0", 400000);
  }
  Markers(*m);
  return m;
}

void Draw(benchmark::State& state, std::unique_ptr<PlotModel> (*build)()) {
  EnsureApplication();
  const std::unique_ptr<PlotModel> model = build();
  size_t points = 0;
  for (const PlotChannel& c : model->Channel) points += c.Count();
  DrawLoop(state, *model);
  state.counters["points"] = double(points);
}

void BM_DrawWorstPainted(benchmark::State& state) {
  EnsureApplication();
  auto f = std::make_unique<MainForm>();
  Capture c;
  c.EditWords().resize(kSampleWords);
  for (uint32_t s = 0; s < kSampleWords; ++s) c.EditWords()[s] = (s & 1) ? 0xFFFF : 0x0000;
  c.AddrEnd = kSampleWords - 1;
  f->St.SetCapture(std::move(c));
  Paint(*f, 0, kSampleWords);
  DrawLoop(state, f->PlotLogic);
}

BENCHMARK_CAPTURE(Draw, quiet, Quiet)->Name("Draw/quiet")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, scenario, Scenario)->Name("Draw/scenario")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, worst, Worst)->Name("Draw/worst")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWorstPainted)->Name("Draw/worst_painted")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
