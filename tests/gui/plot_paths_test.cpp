// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture of a paint whose channel rows are drawn from the samples is
// the picture the same rows give as stored points (two per edge), pixel for
// pixel: on a capture of mixed traffic and on the worst case (every channel
// toggling at every sample), over the whole capture and zoomed in.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "common/capture_edit.h"
#include "model/main_form.h"
#include "view/paint.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

// Clocks at three rates, an 8-bit counter shown as a bus, serial text, SPI-
// and I2C-like bursts with long idle stretches.
void Scenario(MainForm& f) {
  auto& buf = test::Samples(f.St);
  const std::string text = "Zorvane serial line 0123456789\r\n";
  for (uint32_t s = 0; s < kSampleWords; ++s) {
    uint16_t w = 0;
    w |= ((s / 4) & 1) << 0;
    w |= ((s / 32) & 1) << 1;
    w |= ((s / 1000) & 1) << 2;
    w |= uint16_t(((s / 64) & 0xFF) << 3);
    const uint32_t burst = s % 8192;
    if (burst < 1024) {
      w |= ((burst / 8) & 1) << 12;
      w |= (((burst / 16) * 2654435761u >> 7) & 1) << 13;
    }
    const uint32_t frame = s % 20000;
    if (frame < 2000) {
      w |= ((frame / 50) & 1) << 14;
      w |= (((frame / 100) * 40503u >> 5) & 1) << 15;
    } else {
      w |= (1u << 14) | (1u << 15);
    }
    // 8N1 at 87 samples a bit on channel 12 (replacing the counter's top bit).
    const uint32_t bit = s / 87 % 11;
    const uint8_t c = uint8_t(text[s / 87 / 11 % text.size()]);
    const int level = bit == 0 ? 0 : bit == 10 ? 1 : (c >> (bit - 1)) & 1;
    w = uint16_t(level ? w | (1u << 11) : w & ~(1u << 11));
    buf[s] = w;
  }
  for (int i = 3; i <= 10; ++i) {
    f.St.Channels.ChnValid[i] = 0;
    f.St.Channels.ChnGrp[i] = 1;
  }
  f.St.Channels.GrpChnCount[0] = 8;
  f.St.Channels.GrpName[0] = "Counter";
}

void Worst(MainForm& f) {
  for (uint32_t s = 0; s < kSampleWords; ++s) test::Samples(f.St)[s] = (s & 1) ? 0xFFFF : 0x0000;
}

// The same plot with every line drawn from samples turned into its points.
std::unique_ptr<PlotModel> AsPointLines(const PlotModel& m) {
  auto copy = std::make_unique<PlotModel>(m);
  for (PlotChannel& c : copy->Channel) {
    if (!c.Samples()) continue;
    const std::vector<PlotPoint> pts = c.LinePoints();
    c.Clear();
    c.Reserve(pts.size());
    for (const PlotPoint& p : pts) c.AddXY(p.x, p.y);
  }
  return copy;
}

void ExpectSamePicture(void (*fill)(MainForm&), const char* name) {
  auto f = std::make_unique<MainForm>();
  fill(*f);
  f->PlotLogic.SetMarker(PlotModel::kCursor1Line, 100000);
  struct Window {
    uint32_t start, end;
  };
  for (const Window w : {Window{0, kSampleWords}, Window{0, kSampleWords - 1}, Window{1000, 17384},
                         Window{250000, 251000}, Window{524000, kSampleWords}}) {
    Paint(*f, w.start, w.end);
    int sampleLines = 0;
    for (const PlotChannel& c : f->PlotLogic.Channel) sampleLines += c.Samples() != nullptr;
    ASSERT_GT(sampleLines, 0);
    const std::unique_ptr<PlotModel> old = AsPointLines(f->PlotLogic);
    for (const QSize size : {QSize(1920, 1000), QSize(700, 420)}) {
      PlotWidget now(f->PlotLogic), before(*old);
      // The points one by one: where a point line's block shortcut would
      // move an edge by a fraction of a column the sample line draws it in
      // its own column, as every point on its own does.
      before.SetPointBlocks(UseBlocks::No);
      const QImage a = now.RenderImage(size), b = before.RenderImage(size);
      ASSERT_EQ(a.size(), b.size());
      int differing = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
      EXPECT_EQ(differing, 0) << name << " window " << w.start << ".." << w.end << " at " << size.width() << "x"
                              << size.height();
    }
  }
}

TEST(PlotPaths, SampleLinesDrawTheSamePictureAsTheirPoints) {
  ExpectSamePicture(Scenario, "scenario");
  ExpectSamePicture(Worst, "worst case");
}

}  // namespace
}  // namespace zv
