// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The label column of the real main window: each visible name and value
// label is centred on its display row, at any window height.
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "gui/gui_fixture.h"
#include "view/plot_decimate.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

class LabelColumn : public guitest::MainWindowTest {};

TEST_F(LabelColumn, EachLabelIsCentredOnItsRowAtEveryWindowHeight) {
  TFrmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (QSize size : {QSize(1280, 800), QSize(1000, 617), QSize(1600, 1000), QSize(900, 420)}) {
    w.resize(size);
    Pump();
    SCOPED_TRACE(size.height());
    PlotWidget* plot = w.Plot();
    const QRect dv = plot->DataViewRect();
    const PlotView v = PlotView::Of(w.Form().PlotLogic, dv.width(), dv.height());
    const int rowTop = plot->geometry().top() + dv.top();  // in the labels' parent
    // The start-up layout: every channel shown, channel k on row k.
    for (int k = 0; k < kChannels; ++k) {
      const double rowCentre = rowTop + v.PixelY(31 - 2 * k);  // row k spans Y = 30 - 2k .. 32 - 2k
      for (QLabel* label : {w.ChannelLabelWidget(k), w.ValueLabelWidget(k)}) {
        ASSERT_TRUE(label->isVisible()) << k;
        ASSERT_EQ(label->parentWidget(), plot->parentWidget());
        const QRect g = label->geometry();
        EXPECT_NEAR(g.top() + g.height() / 2.0, rowCentre, 1.0) << label->objectName().toStdString();
      }
    }
  }
}

TEST_F(LabelColumn, TheLongestNamesReadWholeInTheColumn) {
  TFrmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect before = w.ChannelLabelWidget(0)->geometry();
  const int defaultSize = w.ChannelLabelWidget(2)->font().pixelSize();
  // Eight characters, as many as the channel dialog takes.
  w.Form().St.Channels.ChnName[0] = "ABCDEFGH";
  w.Form().St.Channels.ChnName[1] = "通道二号中文名称";
  w.Form().St.Channels.ChnName[2] = "WWWWWWWW";
  w.Form().RequestRedraw();
  Pump();
  for (int k : {0, 1, 2}) {
    const QLabel* label = w.ChannelLabelWidget(k);
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_TRUE(label->text().endsWith(QString::fromStdString(w.Form().St.Channels.ChnName[k])));
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }
  EXPECT_EQ(w.ChannelLabelWidget(0)->geometry(), before);
  EXPECT_EQ(w.ChannelLabelWidget(3)->font().pixelSize(), defaultSize);  // "04.Channel" as before
  // A shorter name again: the full size back.
  w.Form().St.Channels.ChnName[1] = "SDA";
  w.Form().RequestRedraw();
  Pump();
  EXPECT_EQ(w.ChannelLabelWidget(1)->font().pixelSize(), defaultSize);
}

}  // namespace
}  // namespace zv
