// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder pane with a search's matches framed: a million one-annotation
// matches over a row of a million, the whole row in view and zoomed to a
// thousand annotations.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/qt/bench_app.h"
#include "decoders/qt/decoder_pane.h"
#include "decoders/qt/match_marks.h"
#include "decoders/table_query.h"

namespace {

void BM_PaintMatches(benchmark::State& state) {
  zv::EnsureApplication();
  static const auto run = [] {
    auto r = std::make_shared<zv::AnnotationRun>("b", "B");
    r->AddClass("data", "数据");
    r->AddRow("data", "B: 数据", {0});
    for (uint32_t k = 0; k < 1000000; ++k) r->Add(4 * k, 4 * k + 2, 0, 0, {"Data"}, uint8_t(k));
    r->Finish();
    return r;
  }();
  zv::AnnotationStore store;
  store.SetRun(store.Add(), run, store.Generation());
  zv::AnnotationTable table;
  table.Build(store);
  const zv::MatchMarks marks(zv::TableMatches(table, zv::Query::Parse("class:data"), 20));
  zv::PlotModel plot;
  plot.XAxis.SetMinSpan(state.range(0) == 0 ? 0 : 2000000, state.range(0) == 0 ? 4000000.0 : 4000.0);
  const QSize size(165 + 1920, zv::DecoderPane::kRowHeight);
  QImage img(size, QImage::Format_RGB32);
  zv::RowLayout layout;
  for (auto _ : state) {
    QPainter p(&img);
    zv::PaintAnnotationRows(p, size, 165, 1920, plot, store, layout, zv::PaneRows(store), 0, std::nullopt, &marks);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["matches"] = double(marks.Size());
}
BENCHMARK(BM_PaintMatches)
    ->Name("Annotations/paint_1M_matches")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("zoomed")
    ->Unit(benchmark::kMillisecond);

}  // namespace
