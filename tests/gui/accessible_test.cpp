// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds on the main window: every control of the tool
// bar named (by its hint where it has one) and read in its order on the
// screen, the overflow button named, the run LED a status indicator with its
// state, the settings dialogs and decoder windows dialogs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/qt/accessible_names.h"
#include "app/qt/led_widget.h"
#include "gui/gui_fixture.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

QString Name(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  return a ? a->text(QAccessible::Name) : QString();
}

class Accessible : public guitest::MainWindowTest {};

TEST_F(Accessible, EveryControlIsNamedAndTheLedShowsItsState) {
  TFrmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  const std::pair<const char*, const char*> boxes[] = {
      {"EdtGoto", "转到坐标..."},    {"EdtTrigPst", "触发位置"},         {"EdtAddrEnd", "存储深度,最大为512K"},
      {"TbCmbFre", "采样周期"},      {"CmbFreqChn", "实时频率测试通道"}, {"ChbContinue", "连续工作"},
      {"ChbFilter", "数字滤波使能"}, {"LEDWork", "设备运行指示灯"}};
  for (const auto& [object, name] : boxes) {
    QWidget* c = w.findChild<QWidget*>(object);
    ASSERT_NE(c, nullptr) << object;
    // A drop-down box on the desktop is named by its item (Qt's rule there);
    // its own name serves the platforms that ask for it.
    const QString got = qobject_cast<QComboBox*>(c) ? c->accessibleName() : Name(c);
    EXPECT_EQ(got.toStdString(), name) << object;
  }
  // Every widget of the tool bar, tool buttons by their hints.
  QToolBar* bar = w.ToolBar();
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    QWidget* c = bar->widgetForAction(a);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Name(c).isEmpty()) << c->objectName().toStdString();
    if (!a->toolTip().isEmpty() && qobject_cast<QToolButton*>(c)) {
      EXPECT_EQ(Name(c).toStdString(), a->toolTip().toStdString());
    }
  }
  auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(Name(overflow), kTextToolBarOverflow);
  EXPECT_FALSE(Name(w.Plot()).isEmpty());
  EXPECT_FALSE(Name(w.ScrollBar()).isEmpty());

  auto* led = w.findChild<TLedRound*>("LEDWork");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(led);
  ASSERT_NE(a, nullptr);
  // The status role: Qt's Indicator reaches the desktop's accessibility bus
  // as "unknown".
  EXPECT_EQ(a->role(), QAccessible::StatusBar);
  EXPECT_FALSE(a->state().checked);
  EXPECT_EQ(a->text(QAccessible::Value), "灭");
  w.Run([&] { w.Form().LEDWork = true; });
  EXPECT_TRUE(a->state().checked);
  EXPECT_EQ(a->text(QAccessible::Value), "亮");
}

TEST_F(Accessible, ToolBarIsReadInItsOrderOnTheScreen) {
  TFrmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.ToolBar());
  ASSERT_NE(bar, nullptr);
  QList<QWidget*> read;
  for (int i = 0; i < bar->childCount(); ++i) {
    auto* c = qobject_cast<QWidget*>(bar->child(i)->object());
    if (c && c->isVisible() && c->objectName() != "qt_toolbar_ext_button") read << c;
  }
  QList<QWidget*> onScreen = read;
  std::stable_sort(onScreen.begin(), onScreen.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  ASSERT_GE(read.size(), 10);
  EXPECT_EQ(read, onScreen);
  EXPECT_EQ(Name(read.front()).toStdString(), w.ToolBar()->actions().front()->toolTip().toStdString());
}

TEST_F(Accessible, DecoderWindowsAndSettingsDialogsAreDialogs) {
  TFrmMain& w = Open();
  QStringList names;
  for (QWidget* t : QApplication::topLevelWidgets()) {
    if (!t->objectName().startsWith("TFrmDec") && !t->objectName().startsWith("FrmChannelSet") &&
        !t->objectName().startsWith("FrmTrigSet"))
      continue;
    names << t->objectName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(t);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dialog) << t->objectName().toStdString();
    EXPECT_EQ(a->text(QAccessible::Name), t->windowTitle());
  }
  names.sort();
  EXPECT_EQ(names,
            (QStringList{"FrmChannelSet", "FrmTrigSet", "TFrmDecFreq", "TFrmDecI2C", "TFrmDecSPI", "TFrmDecUART"}));
  (void)w;
}

}  // namespace
}  // namespace zv
