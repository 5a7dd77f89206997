// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The depth and trigger boxes of the real main window with real modal
// message boxes: a box whose text fails its check shows the message and
// takes the focus back every time it is left, not only the first time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "gui/gui_fixture.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

// Every message shows as a real modal box, which takes the activation from
// the main window as the program's boxes do; the box is confirmed once it
// is active.
class BoxExit : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    prompter.WhileMessageOpen = [this] {
      QMessageBox box(QMessageBox::NoIcon, "Zorvane", QString::fromStdString(prompter.Messages.back()), QMessageBox::Ok,
                      w);
      QTimer::singleShot(0, &box, [&box] {
        (void)QTest::qWaitForWindowActive(&box);
        box.accept();
      });
      box.exec();
    };
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Pump();
    prompter.Clear();
  }
  static void Pump() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Types text into a box that has the focus, replacing what it held.
  void Type(QLineEdit* box, const char* text) {
    box->setFocus(Qt::MouseFocusReason);
    Pump();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }
  // Where the user's keys go: the focus widget of the active window (none
  // while the main window has not got the activation back).
  QWidget* Focus() {
    (void)QTest::qWaitForWindowActive(w, 1000);
    return QApplication::activeWindow() == w ? QApplication::focusWidget() : w;
  }

  TFrmMain* w = nullptr;
};

TEST_F(BoxExit, AFailedCheckRunsAgainOnEveryLeave) {
  auto* depth = w->findChild<QLineEdit*>("EdtAddrEnd");
  auto* trig = w->findChild<QLineEdit*>("EdtTrigPst");
  ASSERT_TRUE(depth && trig);
  Type(depth, "0");
  // Tab, Tab again, Enter, and a click elsewhere: each leave checks anew.
  for (int round = 0; round < 2; ++round) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    Pump();
    ASSERT_EQ(prompter.Messages.size(), size_t(round + 1));
    EXPECT_EQ(prompter.Messages.back(), "错误，存储深度不能为0");
    EXPECT_EQ(Focus(), depth) << "round " << round;
  }
  QTest::keyClick(Focus(), Qt::Key_Return);
  Pump();
  ASSERT_EQ(prompter.Messages.size(), 3u);
  EXPECT_EQ(Focus(), depth);
  // The plot takes the focus on a click.
  QTest::mouseClick(w->Plot(), Qt::LeftButton, {}, QPoint(50, 50));
  Pump();
  ASSERT_EQ(prompter.Messages.size(), 4u);
  EXPECT_EQ(prompter.Messages.back(), "错误，存储深度不能为0");
  EXPECT_EQ(Focus(), depth);
  EXPECT_EQ(depth->text(), "0");
  EXPECT_EQ(w->Form().St.AddrEnd, kSampleWords - 1);

  // The empty trigger box the same way.
  Type(depth, "512");
  Type(trig, "");
  QTest::keyClick(trig, Qt::Key_Backspace);
  for (int round = 0; round < 2; ++round) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    Pump();
    EXPECT_EQ(prompter.Messages.back(), "错误，触发位置为空");
    EXPECT_EQ(Focus(), trig) << "round " << round;
  }
  // A valid value is taken and the focus moves on.
  const size_t shown = prompter.Messages.size();
  QTest::keyClicks(trig, "4");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  Pump();
  EXPECT_EQ(prompter.Messages.size(), shown);
  EXPECT_NE(Focus(), trig);
  EXPECT_EQ(w->Form().St.TrigPst, 4u * 1024);
}

}  // namespace
}  // namespace zv
