// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder pane with more rows than it holds and from the keyboard:
// scrolling by the wheel over the labels and the scroll bar, a decoder's
// rows collapsed into one, a table line bringing its row into sight; focus,
// arrow keys over rows and items, the Menu key and the shortcuts of the
// context menu's entries.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "common/capture_edit.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "gui/layer_fixture.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

class DecoderPaneTest : public guitest::LayerWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithLayer());
    // The scenario: text lines on channel 1, I2C on 2/3, SPI on 4..7.
    ScenarioCapture(2'800'000);
    // Nine rows: RS232 (2), I2C (1), SPI (2), RS232 (2), SPI (2).
    for (int k = 0; k < 2; ++k) {
      BuiltinDecoder uart, spi;
      uart.Uart = {k, 115200, UartParity::None, 8};
      spi.What = BuiltinDecoder::Kind::Spi;
      spi.Spi = {3, 4, 6, 5, true, true};
      layer->AddDecoder(uart);
      if (k == 0) {
        BuiltinDecoder i2c;
        i2c.What = BuiltinDecoder::Kind::I2c;
        i2c.I2c = {1, 2};
        layer->AddDecoder(i2c);
      }
      layer->AddDecoder(spi);
    }
    pane = layer->Pane();
    // Six rows in sight.
    auto* split = qobject_cast<QSplitter*>(w->centralWidget());
    split->setSizes({600, 6 * DecoderPane::kRowHeight + 2});
    Pump();
    ASSERT_EQ(pane->Rows().size(), 9u);
    ASSERT_EQ(pane->RowsInSight(), 6);
  }
  void Wheel(QPoint at, int notches) {
    QWheelEvent e(at, pane->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane, &e);
    Pump();
  }
  QMenu* TakeMenu() {
    auto* menu = w->findChild<QMenu*>("MnuDecoderPane");
    if (menu) menu->setObjectName("");
    return menu;
  }
  const AnnotationRun& RunOf(AnnotationStore::RunId id) { return *layer->Store().Find(id)->Run; }

  DecoderPane* pane = nullptr;
};

TEST_F(DecoderPaneTest, RowsScrollCollapseAndComeIntoSightForATableLine) {
  auto* bar = pane->findChild<QScrollBar*>("SbDecoderRows");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 3);
  const auto rows = pane->Rows();
  // The wheel over the labels scrolls a row a notch, to the last row and no
  // further; over the data it is the plot's.
  Wheel(QPoint(10, 10), -1);
  EXPECT_EQ(pane->FirstRow(), 1);
  EXPECT_EQ(pane->RowAt(5)->Id, rows[1].Id);
  EXPECT_EQ(bar->value(), 1);
  Wheel(QPoint(10, 10), -10);
  EXPECT_EQ(pane->FirstRow(), 3);
  EXPECT_EQ(pane->RowAt(5 * DecoderPane::kRowHeight + 5)->Row, rows[8].Row);
  const double min = w->Form().PlotLogic.XAxis.Min;
  Wheel(QPoint(pane->DataLeft() + 50, 10), -1);
  EXPECT_EQ(pane->FirstRow(), 3);
  EXPECT_GT(w->Form().PlotLogic.XAxis.Min, min);  // a page on, as over the plot
  bar->setValue(0);
  EXPECT_EQ(pane->FirstRow(), 0);

  // A table line of the last row brings it into sight.
  DecodedTableDock* dock = layer->Table();
  const AnnotationStore::RunId lastSpi = rows[8].Id;
  const AnnotationTable& t = dock->Table();
  long line = -1;
  for (size_t i = 0; i < t.Size() && line < 0; ++i)
    if (t.RunIdOf(i) == lastSpi && t.At(i).Row == rows[8].Row) line = long(i);
  ASSERT_GE(line, 0);
  dock->Select(line);
  Pump();
  EXPECT_EQ(pane->FirstRow(), 3);

  // Collapsing the first RS232: its two rows are one, labelled by the
  // decoder; expanding brings both back.
  pane->ScrollTo(0);
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 5), pane->mapToGlobal(QPoint(10, 5)));
  QCoreApplication::sendEvent(pane, &e);
  QMenu* menu = TakeMenu();
  ASSERT_NE(menu, nullptr);
  QAction* fold = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "折叠“RS232 (通道1, 115200)”的行") fold = a;
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(fold->shortcut(), QKeySequence(Qt::Key_Space));
  fold->trigger();
  menu->close();
  ASSERT_EQ(pane->Rows().size(), 8u);
  EXPECT_TRUE(pane->Rows()[0].Collapsed);
  EXPECT_EQ(pane->Rows()[1].Id, rows[2].Id);
  EXPECT_EQ(pane->findChild<QScrollBar*>("SbDecoderRows")->maximum(), 2);
  pane->SetCollapsed(rows[0].Id, false);
  EXPECT_EQ(pane->Rows().size(), 9u);
}

TEST_F(DecoderPaneTest, TheKeyboardMovesOverRowsAndItemsOpensTheMenuAndRunsItsEntries) {
  pane->setFocus();
  Pump();
  EXPECT_TRUE(pane->hasFocus());
  EXPECT_EQ(pane->FocusRow(), 0);
  const auto rows = pane->Rows();
  // Down to the I2C row, then its items from the view's left edge.
  QTest::keyClick(pane, Qt::Key_Down);
  QTest::keyClick(pane, Qt::Key_Down);
  EXPECT_EQ(pane->FocusRow(), 2);
  const AnnotationRun& i2c = RunOf(rows[2].Id);
  w->Form().PlotLogic.XAxis.SetMinSpan(0, 8000000);
  QTest::keyClick(pane, Qt::Key_Right);
  ASSERT_EQ(pane->FocusItem(), std::optional<size_t>(0));
  EXPECT_EQ(w->Form().View.Cursor1Pos, i2c.At(0, 0).First);
  EXPECT_EQ(w->Form().View.Cursor2Pos, i2c.At(0, 0).Last);
  QTest::keyClick(pane, Qt::Key_Right);
  QTest::keyClick(pane, Qt::Key_Right);
  QTest::keyClick(pane, Qt::Key_Left);
  EXPECT_EQ(pane->FocusItem(), std::optional<size_t>(1));
  EXPECT_EQ(w->Form().View.Cursor1Pos, i2c.At(0, 1).First);
  // Down past what is in sight scrolls.
  for (int k = 0; k < 6; ++k) QTest::keyClick(pane, Qt::Key_Down);
  EXPECT_EQ(pane->FocusRow(), 8);
  EXPECT_EQ(pane->FirstRow(), 3);

  // Ctrl+C copies the focused row's annotations, as its menu entry does.
  QApplication::clipboard()->clear();
  QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(size_t(QApplication::clipboard()->text().count('\n')), RunOf(rows[8].Id).Count(rows[8].Row) + 1);

  // The Menu key opens the focused row's menu; each row entry shows its key.
  QTest::keyClick(pane, Qt::Key_Menu);
  QMenu* menu = TakeMenu();
  ASSERT_NE(menu, nullptr);
  std::map<std::string, QKeySequence> keys;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) keys[a->text().toStdString()] = a->shortcut();
  menu->close();
  EXPECT_EQ(keys["隐藏行“SPI: MISO”"], QKeySequence(Qt::Key_H));
  EXPECT_EQ(keys["复制行“SPI: MISO”的注释"], QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(keys["导出行“SPI: MISO”的注释…"], QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(keys["移除解码器“SPI (CS 4, SCK 5, MISO 7, MOSI 6)”"], QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(keys["添加到波形…"], QKeySequence(Qt::Key_Insert));

  // H hides the focused row, Delete removes its decoder.
  QTest::keyClick(pane, Qt::Key_Up);
  QTest::keyClick(pane, Qt::Key_H);
  EXPECT_EQ(pane->Rows().size(), 8u);
  QTest::keyClick(pane, Qt::Key_Delete);
  EXPECT_EQ(layer->Store().Entries().size(), 4u);
  EXPECT_EQ(pane->Rows().size(), 7u);
}

TEST_F(DecoderPaneTest, AssistiveToolsSeeAListOfRowsAndTheKeyboardsItem) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pane);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "解码行");
  ASSERT_EQ(list->childCount(), 9);
  QAccessibleInterface* first = list->child(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->role(), QAccessible::ListItem);
  EXPECT_EQ(first->text(QAccessible::Name), "RS232: 数据");
  EXPECT_EQ(first->text(QAccessible::Description), QString("%1个注释").arg(RunOf(pane->Rows()[0].Id).Count(0)));
  EXPECT_EQ(list->indexOfChild(first), 0);
  EXPECT_TRUE(list->child(8)->state().offscreen);  // below the six in sight
  pane->setFocus();
  w->Form().PlotLogic.XAxis.SetMinSpan(0, 8000000);
  QTest::keyClick(pane, Qt::Key_Right);
  EXPECT_EQ(list->focusChild(), first);
  EXPECT_TRUE(first->state().focused);
  EXPECT_TRUE(first->text(QAccessible::Value).startsWith("数据："));
}

}  // namespace
}  // namespace zv
