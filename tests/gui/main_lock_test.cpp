// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window while a dialog or decoder window is shown over it: its
// menu and tool entries run by no route (a program's trigger, the
// accessibility interface, a shortcut), and with two windows shown it comes
// back only when the last one closes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <vector>

#include "common/capture_edit.h"
#include "decoders/qt/decoder_window.h"
#include "dialogs/qt/frm_channel_set.h"
#include "gui/gui_fixture.h"

namespace zv {
namespace {

class MainLock : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    ShowAndQuery(*w);
    Pump();
    prompter.Clear();
    channels = w->findChild<TFrmChannelSet*>("FrmChannelSet");
    ASSERT_NE(channels, nullptr);
  }
  static TDecoderWindow* Decoder(const char* name) {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == name) return qobject_cast<TDecoderWindow*>(t);
    return nullptr;
  }
  void Trigger(UiOrder entry) {
    w->MenuAction(entry)->trigger();
    Pump();
  }
  // Every entry of the menu bar (sub-menus' too) and of the tool bar.
  std::vector<QAction*> Entries() const {
    std::vector<QAction*> all;
    for (QAction* a : w->menuBar()->findChildren<QAction*>()) all.push_back(a);
    for (QAction* a : w->ToolBar()->actions()) all.push_back(a);
    return all;
  }
  int EnabledEntries() const {
    int n = 0;
    for (QAction* a : Entries()) n += a->isEnabled();
    return n;
  }
  // Presses a menu entry as a screen reader does, through its menu's
  // accessible interface.
  static void PressAccessibly(QMenu* menu, const QString& caption) {
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < m->childCount(); ++i) {
      QAccessibleInterface* item = m->child(i);
      if (item->text(QAccessible::Name) != caption) continue;
      ASSERT_NE(item->actionInterface(), nullptr);
      item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      Pump();
      return;
    }
    ADD_FAILURE() << caption.toStdString();
  }

  TFrmMain* w = nullptr;
  TFrmChannelSet* channels = nullptr;
};

TEST_F(MainLock, WhileADecoderWindowIsShownNoRouteRunsAMainWindowEntry) {
  const int enabledBefore = EnabledEntries();
  CaptureState& st = w->Form().St;
  test::Samples(st)[5] = 0x1234;
  Trigger(UiOrder::MenuDecFreq);
  TDecoderWindow* freq = Decoder("TFrmDecFreq");
  ASSERT_TRUE(freq->isVisible());
  EXPECT_FALSE(w->isEnabled());
  EXPECT_EQ(EnabledEntries(), 0);

  Trigger(UiOrder::MenuCnt);                // a program's trigger
  PressAccessibly(TopMenu("解码"), "SPI");  // a screen reader
  PressAccessibly(TopMenu("测试"), "计数器");
  w->ToolBar()->actions().front()->trigger();          // the first tool button
  QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);  // 打开's shortcut
  Pump();
  EXPECT_EQ(test::Words(st)[5], 0x1234) << "the counter pattern replaced the samples";
  EXPECT_FALSE(Decoder("TFrmDecSPI")->isVisible());
  EXPECT_TRUE(prompter.FileDialogs.empty());
  EXPECT_TRUE(prompter.Errors.empty());

  freq->close();
  Pump();
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(EnabledEntries(), enabledBefore);
  PressAccessibly(TopMenu("解码"), "SPI");
  EXPECT_TRUE(Decoder("TFrmDecSPI")->isVisible()) << "the entries work again";
  Decoder("TFrmDecSPI")->close();
}

TEST_F(MainLock, WithTwoWindowsShownTheMainWindowComesBackWhenTheLastCloses) {
  const int enabledBefore = EnabledEntries();
  struct Order {
    const char* name;
    bool decoderFirst;
  };
  for (const Order& order : {Order{"decoder window closed first", true}, Order{"dialog closed first", false}}) {
    SCOPED_TRACE(order.name);
    Trigger(UiOrder::MenuDecI2C);
    TDecoderWindow* i2c = Decoder("TFrmDecI2C");
    ASSERT_TRUE(i2c->isVisible());
    channels->show();  // shown by a program while the main window is disabled
    Pump();
    EXPECT_TRUE(channels->isEnabled()) << "the dialog itself stays usable";
    QWidget* first = order.decoderFirst ? static_cast<QWidget*>(i2c) : channels;
    QWidget* last = order.decoderFirst ? static_cast<QWidget*>(channels) : i2c;
    first->close();
    Pump();
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(EnabledEntries(), 0);
    EXPECT_TRUE(last->isEnabled());
    last->close();
    Pump();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(EnabledEntries(), enabledBefore);
  }
}

}  // namespace
}  // namespace zv
