// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The overview strip drawn whole, 1920 pixels wide with 16 rows shown, over
// a billion-sample capture (a burst on four channels every million samples,
// every 100,000 in its second tenth): its activity worked out afresh each
// time (a new capture) or only drawn (the view moved).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "bench_app.h"
#include "model/main_form.h"
#include "view/qt/overview_strip.h"

namespace zv {
namespace {

SampleStore Billion() {
  constexpr uint64_t n = 1'000'000'000;
  SampleStoreBuilder b;
  std::vector<uint16_t> piece(1 << 20);
  for (uint64_t at = 0; at < n; at += piece.size()) {
    piece.resize(size_t(std::min<uint64_t>(piece.size(), n - at)));
    for (size_t j = 0; j < piece.size(); ++j) {
      const uint64_t k = at + j, every = k / 100'000'000 == 1 ? 100'000 : 1'000'000, in = k % every;
      piece[j] = in < 2000 ? uint16_t((in / 7) & 0x000F) : uint16_t(0x0003);
    }
    b.Append(piece);
  }
  return b.Finish();
}

void StripDraw(benchmark::State& state) {
  EnsureApplication();
  static MainForm* f = [] {
    auto* m = new MainForm;
    auto c = std::make_shared<Capture>();
    c->SetStore(Billion());
    c->AddrEnd = c->Held() - 1;
    m->St.Cap = c;
    return m;
  }();
  OverviewStrip strip(*f, [](const std::function<void()>& h) { h(); });
  strip.resize(1920, strip.height());
  QImage img(strip.size(), QImage::Format_RGB32);
  const bool fresh = state.range(0) != 0;
  for (auto _ : state) {
    if (fresh) ++f->St.CaptureSerial;
    strip.render(&img);
    benchmark::DoNotOptimize(img.constBits());
  }
}

}  // namespace
}  // namespace zv

BENCHMARK(zv::StripDraw)->ArgName("new_capture")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
