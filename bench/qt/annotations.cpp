// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The annotation layer: drawing a row of a million annotations (whole view
// and zoomed to a thousand), building RS232 annotations over the dense 512K
// capture against the decode alone, all built-in decoders again over the
// simulated analyser's 512K capture (what runs on the GUI thread after each
// capture), and a hex-byte search through a table of 100,000 lines.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "bench_app.h"
#include "decoders/annotation_sources.h"
#include "decoders/annotation_table.h"
#include "decoders/qt/decoder_pane.h"
#include "simulator/scenario.h"
#include "tests/decoders/signals.h"

namespace {

using zv::test::Wave;
constexpr size_t kN = 524288;

// One row of a million one-sample-apart items over 4M samples, texts by byte.
std::shared_ptr<zv::AnnotationRun> MillionRow() {
  auto run = std::make_shared<zv::AnnotationRun>("b", "B");
  run->AddClass("data", "数据");
  run->AddRow("data", "B: 数据", {0});
  uint32_t sets[256];
  for (unsigned v = 0; v < 256; ++v) {
    char b[3][24];
    std::snprintf(b[0], sizeof b[0], "Data = 0x%02X", v);
    std::snprintf(b[1], sizeof b[1], "0x%02X", v);
    std::snprintf(b[2], sizeof b[2], "%02X", v);
    sets[v] = run->InternTexts({b[0], b[1], b[2]});
  }
  for (uint32_t k = 0; k < 1000000; ++k) run->Add(4 * k, 4 * k + 2, 0, 0, sets[k & 0xFF], uint8_t(k));
  run->Finish();
  return run;
}

void BM_PaintMillion(benchmark::State& state) {
  zv::EnsureApplication();
  static const auto run = MillionRow();
  zv::AnnotationStore store;
  store.SetRun(store.Add(), run, store.Generation());
  zv::PlotModel plot;
  const double span = state.range(0) == 0 ? 4000000.0 : 4000.0;  // all, or 1,000 items
  plot.XAxis.SetMinSpan(state.range(0) == 0 ? 0 : 2000000, span);
  const QSize size(165 + 1920, zv::DecoderPane::kRowHeight);
  QImage img(size, QImage::Format_RGB32);
  zv::RowLayout layout;
  for (auto _ : state) {
    QPainter p(&img);
    zv::PaintAnnotationRows(p, size, 165, 1920, plot, store, layout);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["bytes_per_annotation"] = double(run->BytesPerAnnotation());
  state.counters["text_bytes"] = double(run->TextBytes());
}
BENCHMARK(BM_PaintMillion)
    ->Name("Annotations/paint_1M")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("zoomed")
    ->Unit(benchmark::kMillisecond);

Wave UartDense() {  // as Decode/uart_dense: 10 samples per bit back to back
  Wave w(kN);
  std::mt19937 rng(1);
  size_t at = 5;
  while (at + 110 < kN) at = w.Uart(0, at, 10, rng() & 0xFF);
  return w;
}

void BM_BuildUartDense(benchmark::State& state) {
  static const Wave w = UartDense();
  const zv::DecodeInput in = w.Input(1000);
  const zv::UartOptions o{0, 100000, zv::UartParity::None, 8};
  zv::UartResult r;
  size_t n = 0;
  for (auto _ : state) {
    zv::DecodeUart(in, o, r);
    if (state.range(0) == 1) n = zv::UartAnnotations(r, o)->TotalCount();
    benchmark::DoNotOptimize(r.Items.data());
  }
  state.counters["items"] = double(r.Items.size());
  state.counters["annotations"] = double(n);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kN));
}
// annotations=0: the decode alone, the reference of the build's budget.
BENCHMARK(BM_BuildUartDense)
    ->Name("Annotations/build_uart_dense")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("annotations")
    ->Unit(benchmark::kMillisecond);

void BM_RerunScenario(benchmark::State& state) {
  static const std::vector<uint16_t> s = [] {
    std::vector<uint16_t> v(kN);
    zorvane::sim::scenario::Fill(0, 20, v.data(), kN);
    return v;
  }();
  zv::BuiltinDecoder uart, i2c, spi;
  uart.Uart = {0, 115200, zv::UartParity::None, 8};
  i2c.What = zv::BuiltinDecoder::Kind::I2c;
  i2c.I2c = {1, 2};
  spi.What = zv::BuiltinDecoder::Kind::Spi;
  spi.Spi = {3, 4, 6, 5, true, true};
  size_t n = 0;
  for (auto _ : state) {
    n = 0;
    for (const zv::BuiltinDecoder& d : {uart, i2c, spi}) n += zv::RunDecoder(d, s, 20)->TotalCount();
    benchmark::DoNotOptimize(n);
  }
  state.counters["annotations"] = double(n);
}
BENCHMARK(BM_RerunScenario)->Name("Annotations/rerun_three_scenario_512k")->Unit(benchmark::kMillisecond);

void BM_SearchTable(benchmark::State& state) {
  auto run = std::make_shared<zv::AnnotationRun>("i2c", "I2C");
  run->AddClass("data", "数据");
  run->AddRow("data", "I2C: 数据", {0});
  std::mt19937 rng(4);
  for (uint32_t k = 0; k < 100000; ++k) {
    uint8_t v = uint8_t(rng());
    if (v == 0x5A) v = 0x5B;
    if (k == 99999) v = 0x5A;  // the only match is the last line
    char t[24];
    std::snprintf(t, sizeof t, "数据：0x%02X", v);
    run->Add(10 * k, 10 * k + 8, 0, 0, {t}, v);
  }
  run->Finish();
  zv::AnnotationStore store;
  store.SetRun(store.Add(), run, store.Generation());
  zv::AnnotationTable table;
  table.Build(store);
  long found = -1;
  for (auto _ : state) {
    found = table.Find(state.range(0) ? "0x5A" : "0x5a'", -1, true);
    benchmark::DoNotOptimize(found);
  }
  state.counters["lines"] = double(table.Size());
  state.counters["found"] = double(found);
}
// hex=1: a byte through every line; hex=0: a text that is nowhere.
BENCHMARK(BM_SearchTable)->Name("Table/search_100k")->Arg(1)->Arg(0)->ArgName("hex")->Unit(benchmark::kMillisecond);

}  // namespace
