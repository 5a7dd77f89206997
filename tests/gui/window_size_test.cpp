// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window at its minimum size: the whole tool bar, the status
// panels and 16 readable rows fit; it cannot be made smaller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/qt/window_minimum.h"
#include "gui/gui_fixture.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

class WindowSize : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
  }
  void ShowAt(QSize size) {
    w->resize(size);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  TFrmMain* w = nullptr;
};

TEST_F(WindowSize, EverythingFitsAtTheMinimumSizeAndItGoesNoSmaller) {
  ShowAt(QSize(400, 300));
  EXPECT_EQ(w->size(), w->minimumSize());
  EXPECT_GT(w->minimumWidth(), 800) << "the tool bar does not fit into 800 px";

  // Every item of the tool bar is in the bar, none behind its overflow button.
  QToolBar* bar = w->ToolBar();
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    QWidget* item = bar->widgetForAction(a);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible()) << a->text().toStdString() << " " << item->objectName().toStdString();
    EXPECT_LE(item->geometry().right(), bar->contentsRect().right()) << item->objectName().toStdString();
    // Not squeezed: a box shows its whole item.
    const int wanted = std::clamp(item->sizeHint().width(), item->minimumWidth(), item->maximumWidth());
    EXPECT_GE(item->width(), wanted) << item->objectName().toStdString();
  }
  auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
  if (overflow) { EXPECT_FALSE(overflow->isVisible()); }

  // Status panels: each inside the bar, each wide enough for its usual texts.
  QStatusBar* sb = w->statusBar();
  for (int i = 0; i < 6; ++i) {
    QLabel* p = w->StatusPanel(i);
    EXPECT_TRUE(p->isVisible());
    EXPECT_LE(p->geometry().right(), sb->width()) << i;
  }
  for (const char* text : {"当前光标: -262143500ns", "16.Channel频率：999.999KHz", "光标1: -10485740ns"}) {
    for (int i = 0; i < 5; ++i) {
      QLabel* p = w->StatusPanel(i);
      EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance(text)) << i << " " << text;
    }
  }
  EXPECT_GE(w->StatusPanel(5)->contentsRect().width(),
            w->StatusPanel(5)->fontMetrics().horizontalAdvance("HW:15.15 FW:15.15"));

  // 16 rows, their label pairs one under the other without overlapping, all
  // above the scroll bar.
  const int rowPitch = w->Plot()->DataViewRect().height() / 16;
  EXPECT_GE(rowPitch, kMinRowPitch);
  for (int k = 0; k < 16; ++k) {
    QLabel* name = w->ChannelLabelWidget(k);
    QLabel* value = w->ValueLabelWidget(k);
    ASSERT_TRUE(name->isVisible() && value->isVisible()) << k;
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text())) << k;
    EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text())) << k;
    if (k > 0) { EXPECT_GE(name->y(), w->ChannelLabelWidget(k - 1)->geometry().bottom() + 1) << k; }
    EXPECT_LE(name->geometry().bottom(), w->Plot()->geometry().bottom()) << k;
  }
}

}  // namespace
}  // namespace zv
