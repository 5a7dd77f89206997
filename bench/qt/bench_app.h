// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One QApplication (offscreen unless the environment chose a platform) for
// the benchmarks that draw with Qt, and the timed loop that draws a plot.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "model/plot_model.h"
#include "view/qt/plot_widget.h"

namespace zv {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zorvane_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Draws model into a 1920 x 1000 image once per iteration.
inline void DrawLoop(benchmark::State& state, PlotModel& model) {
  PlotWidget plot(model);
  const QSize size(1920, 1000);
  plot.resize(size);
  QImage img(size, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&img);
    plot.RenderTo(p, size);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
}

}  // namespace zv
