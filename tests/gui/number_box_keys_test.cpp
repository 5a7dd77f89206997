// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number boxes' one key filter on the real widgets (go-to, depth and
// trigger boxes of the tool bar, the RS232 window's baud box): a key with
// Alt that types a character is refused like any other character, the
// editing shortcuts with Ctrl stay the edit's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "decoders/qt/decoder_window.h"
#include "gui/gui_fixture.h"

namespace zv {
namespace {

class NumberBoxKeys : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &OpenShown();
  }
  // The baud box, its window shown (the main window is disabled meanwhile).
  QLineEdit* BaudBox() {
    w->MenuAction(UiOrder::MenuDecUART)->trigger();
    Pump();
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "TFrmDecUART") return t->findChild<QLineEdit*>("EdtBound");
    return nullptr;
  }
  TFrmMain* w = nullptr;
};

TEST_F(NumberBoxKeys, AltLetterIsRefusedAndCtrlShortcutsStayEditingKeys) {
  struct Box {
    const char* name;
    std::function<QLineEdit*()> find;
  };
  const Box boxes[] = {
      {"EdtGoto", [&] { return w->findChild<QLineEdit*>("EdtGoto"); }},
      {"EdtAddrEnd", [&] { return w->findChild<QLineEdit*>("EdtAddrEnd"); }},
      {"EdtTrigPst", [&] { return w->findChild<QLineEdit*>("EdtTrigPst"); }},
      {"EdtBound", [&] { return BaudBox(); }},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    QLineEdit* box = b.find();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "12");
    ASSERT_EQ(box->text(), "12");
    prompter.Clear();

    for (char typed : {'f', 'a'}) QTest::keyClick(box, typed, Qt::AltModifier);
    QTest::keyClick(box, '%', Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(prompter.Messages, std::vector<std::string>(3, "请输入数字"));

    prompter.Clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // select all
    EXPECT_EQ(box->selectedText(), "12");
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);  // copy
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);  // cut
    EXPECT_EQ(box->text(), "");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);  // undo
    EXPECT_EQ(box->text(), "12");
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "1");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);  // paste
    EXPECT_EQ(box->text(), "112");
    EXPECT_TRUE(prompter.Messages.empty());
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, '4', Qt::AltModifier);  // a digit with Alt is still a digit
    EXPECT_EQ(box->text(), "114");
    EXPECT_TRUE(prompter.Messages.empty());
  }
}

}  // namespace
}  // namespace zv
