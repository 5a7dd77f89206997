// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measurements on the real main window over captures of the simulated
// analyser: the box beside the mouse, status panel 3's tool tip and the
// "测量" dock.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <QAccessible>
#include <QDockWidget>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "gui/gui_fixture.h"
#include "model/time_text.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

class MeasureGui : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    Pump();
  }
  // One capture at the period box's 20 ns; it completes at once.
  void Capture() {
    w->findChild<QAction*>("TbBtnStart")->trigger();
    QMetaObject::invokeMethod(w->PollTimer(), "timeout", Qt::DirectConnection);
    Pump();
    ASSERT_TRUE(prompter.Messages.empty()) << prompter.Messages.back();
  }
  PlotWidget* Plot() { return w->Plot(); }
  QPoint InView(int x, int y) { return Plot()->DataViewRect().topLeft() + QPoint(x, y); }
  int RowCentre(int row) { return Plot()->DataViewRect().height() * (2 * row + 1) / 32; }
  uint32_t SampleAtPixel(int x) { return uint32_t(Plot()->XAtPixel(x)); }
  QLabel* Overlay() { return Plot()->findChild<QLabel*>("MeasureOverlay"); }
  // Edges of channel ch (1..16) at e in (from, to] going to level, counted in the samples.
  int EdgesByScan(int ch, uint32_t from, uint32_t to, int level) {
    const auto& buf = test::Words(w->Form().St);
    int n = 0;
    for (uint32_t e = from + 1; e <= to; ++e) {
      const int now = (buf[e] >> (ch - 1)) & 1, before = (buf[e - 1] >> (ch - 1)) & 1;
      n += now != before && now == level;
    }
    return n;
  }

  TFrmMain* w = nullptr;
};

TEST_F(MeasureGui, HoverOverChannel8ShowsItsSquareWaveBesideTheMouseAndPanel3TellsTheMovingCursors) {
  Capture();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->accessibleName(), "鼠标处脉冲测量");
  const QPoint at = InView(400, RowCentre(7));
  QTest::mouseMove(Plot(), at);
  const bool high = (test::Words(w->Form().St)[SampleAtPixel(400)] >> 7) & 1;
  const QString text =
      QString("08.Channel ") + (high ? "高电平" : "低电平") + "\n宽度：500ns\n周期：1us\n频率：1MHz\n占空比：50%";
  EXPECT_TRUE(Overlay()->isVisible());
  EXPECT_EQ(Overlay()->text(), text);
  EXPECT_EQ(Overlay()->pos(), Plot()->mapToGlobal(at) + QPoint(16, 16));
  // Off the rows onto the scale below the data view: the box goes.
  QTest::mouseMove(Plot(), QPoint(at.x(), Plot()->DataViewRect().bottom() + 10));
  EXPECT_FALSE(Overlay()->isVisible());

  // A press there puts the moving cursor and the active row on that pulse;
  // panel 3's tool tip tells it, and it stays when the mouse goes to the panel.
  QTest::mousePress(Plot(), Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(Plot(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(w->StatusPanel(3)->toolTip(), text);
  // Over a row of the counter (channel 13 steps every 10 us): its pulse.
  QTest::mouseMove(Plot(), InView(400, RowCentre(12)));
  EXPECT_TRUE(Overlay()->text().contains("\n周期：20us\n频率：50KHz\n占空比：50%")) << Overlay()->text().toStdString();
  EXPECT_EQ(w->StatusPanel(3)->toolTip(), text);
}

// The width line of the pulse of channel ch (1..16) that holds sample s,
// found by walking the samples.
QString WidthLineByScan(const std::vector<uint16_t>& buf, uint32_t last, int ch, uint32_t s) {
  auto level = [&](uint32_t k) { return (buf[k] >> (ch - 1)) & 1; };
  uint32_t a = s, b = s;
  while (a > 0 && level(a - 1) == level(s)) --a;
  while (b < last && level(b + 1) == level(s)) ++b;
  if (a == 0 && b == last) return "宽度：未知（无边沿）";
  if (a == 0) return "宽度：未知（之前无边沿）";
  if (b == last) return "宽度：未知（之后无边沿）";
  return "宽度：" + QString::fromStdString(FormatTime(b - a + 1, 20));
}

TEST_F(MeasureGui, TheBoxFollowsTheWindowMovingUnderAMouseAtRest) {
  Capture();
  const MainForm& f = w->Form();
  const QPoint at = InView(300, RowCentre(10));  // channel 11, 1 kHz: 25000 samples a level
  QTest::mouseMove(Plot(), at);
  ASSERT_TRUE(Overlay()->isVisible());
  EXPECT_EQ(Overlay()->text().split('\n').value(1),
            WidthLineByScan(test::Words(f.St), f.St.AddrEnd, 11, SampleAtPixel(300)));
  const uint32_t before = SampleAtPixel(300);
  QTest::keyClick(w, Qt::Key_End);  // the window moves to the end of the capture
  ASSERT_NE(SampleAtPixel(300), before);
  EXPECT_TRUE(Overlay()->isVisible());
  EXPECT_EQ(Overlay()->text().split('\n').value(1),
            WidthLineByScan(test::Words(f.St), f.St.AddrEnd, 11, SampleAtPixel(300)));
}

TEST_F(MeasureGui, DockListsTheEdgesBetweenTheCursorsAndFollowsCursorsAndCaptures) {
  QAction* entry = w->findChild<QAction*>("MenuMeasure");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), "测量");
  auto* dock = w->findChild<QDockWidget*>("DockMeasure");
  ASSERT_NE(dock, nullptr);
  EXPECT_FALSE(dock->isVisible());
  entry->trigger();
  Pump();
  ASSERT_TRUE(dock->isVisible());
  EXPECT_TRUE(entry->isChecked());
  EXPECT_EQ(dock->accessibleName(), "测量");
  auto* table = dock->findChild<QTableWidget*>("TblMeasure");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->accessibleName().isEmpty());
  ASSERT_EQ(table->rowCount(), 16);
  EXPECT_EQ(table->item(7, 0)->text(), "08.Channel");

  // A left drag sets the cursors; the dock follows.
  const int y = RowCentre(7);
  QTest::mousePress(Plot(), Qt::LeftButton, Qt::NoModifier, InView(100, y));
  QTest::mouseMove(Plot(), InView(700, y));
  QTest::mouseRelease(Plot(), Qt::LeftButton, Qt::NoModifier, InView(700, y));
  const uint32_t c1 = SampleAtPixel(100), c2 = SampleAtPixel(700);
  auto* range = dock->findChild<QLabel*>("LblMeasureRange");
  EXPECT_EQ(range->text(), QString("光标间：%1 至 %2").arg(c1).arg(c2));
  EXPECT_EQ(table->item(7, 1)->text(), "0");  // nothing captured yet

  // A capture arrives: the same cursors over the new samples.
  Capture();
  for (int ch : {1, 8, 9, 12, 13}) {
    EXPECT_EQ(table->item(ch - 1, 1)->text(), QString::number(EdgesByScan(ch, c1, c2, 1))) << ch;
    EXPECT_EQ(table->item(ch - 1, 2)->text(), QString::number(EdgesByScan(ch, c1, c2, 0))) << ch;
  }
  QStringList row8;
  for (int k = 3; k < table->columnCount(); ++k) row8 << table->item(7, k)->text();
  EXPECT_EQ(row8, (QStringList{"1MHz", "1us", "50%", "500ns", "500ns"}));

  // The title bar's close button hides it and unticks the entry.
  dock->close();
  EXPECT_FALSE(entry->isChecked());
}

}  // namespace
}  // namespace zv
