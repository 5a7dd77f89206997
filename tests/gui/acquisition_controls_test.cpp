// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture controls of the real main window on the offscreen platform:
// tool-bar widgets and their model, the depth boxes' key filter and exit
// checks, the frequency channel box, the glitch menu entries, and one
// capture cycle driven by the poll timer's handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/qt/led_widget.h"
#include "common/capture_edit.h"
#include "gui/gui_fixture.h"

namespace zv {
namespace {

class AcquisitionControls : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Pump();
    prompter.Clear();
  }
  QAction* Action(const char* name) { return w->findChild<QAction*>(name); }
  // Moves the focus out of a box as a Tab key press would.
  void Leave(QLineEdit* box) {
    box->setFocus(Qt::MouseFocusReason);
    Pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump();
  }

  TFrmMain* w = nullptr;
};

TEST_F(AcquisitionControls, ToolBarWidgetsShowTheStartUpModel) {
  auto* period = Find<QComboBox>("TbCmbFre");
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->count(), 21);
  EXPECT_EQ(period->currentIndex(), 1);
  EXPECT_EQ(period->currentText(), "20ns");
  EXPECT_EQ(period->itemText(20), "外部下降沿");
  EXPECT_EQ(period->toolTip(), "采样周期");
  auto* chn = Find<QComboBox>("CmbFreqChn");
  EXPECT_EQ(chn->count(), 17);
  EXPECT_EQ(chn->currentText(), "01.Channel");
  EXPECT_EQ(chn->toolTip(), "实时频率测试通道");
  auto* trig = Find<QLineEdit>("EdtTrigPst");
  auto* depth = Find<QLineEdit>("EdtAddrEnd");
  EXPECT_EQ(trig->text(), "8");
  EXPECT_EQ(depth->text(), "512");
  EXPECT_EQ(depth->maxLength(), 3);
  EXPECT_EQ(trig->maxLength(), 3);
  EXPECT_EQ(trig->toolTip(), "触发位置");
  EXPECT_EQ(depth->toolTip(), "存储深度,最大为512K");
  EXPECT_EQ(Find<QLabel>("EdtAddrEndK")->text(), "K");
  auto* cont = Find<QCheckBox>("ChbContinue");
  auto* filter = Find<QCheckBox>("ChbFilter");
  EXPECT_EQ(cont->text(), "连续");
  EXPECT_EQ(cont->toolTip(), "连续工作");
  EXPECT_EQ(filter->text(), "数字滤波");
  EXPECT_EQ(filter->toolTip(), "数字滤波使能");
  EXPECT_FALSE(cont->isChecked());
  auto* led = Find<TLedRound>("LEDWork");
  EXPECT_FALSE(led->Active());
  EXPECT_EQ(led->toolTip(), "设备运行指示灯");
  for (const char* name : {"TbBtnStart", "TbBtnStop"}) {
    QAction* a = Action(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(w->ToolBar()->widgetForAction(a)->focusPolicy(), Qt::NoFocus) << name;
  }
  EXPECT_EQ(Action("TbBtnStart")->toolTip(), "开始");
  EXPECT_EQ(Action("TbBtnStop")->toolTip(), "停止");
  // Tool-bar order: start, stop, the check boxes, period, trigger, depth, channel, LED.
  QList<QWidget*> order;
  for (QAction* a : w->ToolBar()->actions())
    if (QWidget* wid = w->ToolBar()->widgetForAction(a); wid && !a->isSeparator()) order << wid;
  const int iStart = int(order.indexOf(w->ToolBar()->widgetForAction(Action("TbBtnStart"))));
  const QList<QWidget*> expected{w->ToolBar()->widgetForAction(Action("TbBtnStart")),
                                 w->ToolBar()->widgetForAction(Action("TbBtnStop")),
                                 cont,
                                 filter,
                                 period,
                                 trig,
                                 Find<QLabel>("EdtTrigPstK"),
                                 depth,
                                 Find<QLabel>("EdtAddrEndK"),
                                 chn,
                                 led};
  ASSERT_GE(iStart, 0);
  EXPECT_EQ(order.mid(iStart, expected.size()), expected);

  // Edits go into the model; the model comes back onto the widgets.
  cont->click();
  EXPECT_TRUE(w->Form().ChbContinue);
  w->Form().ChbFilter = true;
  w->Form().LEDWork = true;
  w->Form().EdtTrigPst.Text = "7";
  w->Sync();
  EXPECT_TRUE(filter->isChecked());
  EXPECT_TRUE(led->Active());
  EXPECT_EQ(trig->text(), "7");
}

TEST_F(AcquisitionControls, DepthBoxTakesDigitsOnlyAndChecksOnEnterAndOnLeaving) {
  auto* depth = Find<QLineEdit>("EdtAddrEnd");
  auto* trig = Find<QLineEdit>("EdtTrigPst");
  depth->setFocus();
  depth->selectAll();
  QTest::keyClicks(depth, "6a0");
  EXPECT_EQ(depth->text(), "60");
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"请输入数字"});
  EXPECT_EQ(w->Form().EdtAddrEnd.Text, "60");
  QTest::keyClick(depth, Qt::Key_Backspace);
  QTest::keyClicks(depth, "00");
  EXPECT_EQ(depth->text(), "600");
  prompter.Clear();
  QTest::keyClick(depth, Qt::Key_Return);
  Pump();
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"错误，存储深度大于512k"});
  EXPECT_EQ(w->Form().St.AddrEnd, 524287u);

  // Leaving with a depth under the trigger position: the depth holds, the
  // focus goes to the trigger box.
  trig->setText("100");
  w->Form().EdtTrigPst.Text = "100";
  depth->setText("64");
  w->Form().EdtAddrEnd.Text = "64";
  prompter.Clear();
  Leave(depth);
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"错误，触发位置大于存储深度"});
  EXPECT_EQ(w->Form().St.AddrEnd, 65535u);
  EXPECT_EQ(w->Form().St.TrigPst, 8192u);
  EXPECT_EQ(QApplication::focusWidget(), trig);

  // Fixing the trigger box and leaving it takes the position.
  trig->selectAll();
  QTest::keyClicks(trig, "63");
  prompter.Clear();
  const int redraws = w->RedrawsHandled();
  Leave(trig);
  EXPECT_TRUE(prompter.Messages.empty());
  EXPECT_EQ(w->Form().St.TrigPst, 63u * 1024);
  EXPECT_GT(w->RedrawsHandled(), redraws);

  // A text that is no whole number: the conversion error, nothing changes.
  depth->setFocus();
  depth->selectAll();
  QTest::keyClicks(depth, "1.5");
  QTest::keyClick(depth, Qt::Key_Enter);
  Pump();
  EXPECT_EQ(prompter.Errors, std::vector<std::string>{"'1.5' is not a valid integer value"});
  EXPECT_EQ(w->Form().St.AddrEnd, 65535u);
}

// Keys that type no character are the box's own: Delete (whose key event
// carries the text "\x7f" on X11), arrows, Home. Escape types a character
// and is refused like any other.
TEST_F(AcquisitionControls, DepthBoxEditingKeysTypeNothingAndPassTheFilter) {
  auto* depth = Find<QLineEdit>("EdtAddrEnd");
  depth->setFocus();
  depth->setText("512");
  depth->setCursorPosition(1);
  const std::pair<Qt::Key, QString> keys[] = {
      {Qt::Key_Delete, QString(QChar(0x7F))}, {Qt::Key_Home, QString()}, {Qt::Key_Right, QString()}};
  for (const auto& [key, text] : keys) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(depth, &press);
  }
  EXPECT_EQ(depth->text(), "52");
  EXPECT_EQ(w->Form().EdtAddrEnd.Text, "52");
  EXPECT_EQ(depth->cursorPosition(), 1);
  QTest::keyClick(depth, Qt::Key_A, Qt::ControlModifier);  // select all, as in any edit
  EXPECT_EQ(depth->selectedText(), "52");
  EXPECT_TRUE(prompter.Messages.empty());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
  QApplication::sendEvent(depth, &escape);
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"请输入数字"});
}

TEST_F(AcquisitionControls, FrequencyChannelBoxRenewsThePanelAtOnce) {
  auto* chn = Find<QComboBox>("CmbFreqChn");
  guitest::PickItem(chn, 0);
  EXPECT_EQ(w->StatusPanel(4)->text(), "频率测量禁止");
  guitest::PickItem(chn, 16);
  EXPECT_EQ(w->Form().CmbFreqChn.ItemIndex, 16);
  EXPECT_EQ(w->StatusPanel(4)->text(), "16.Channel频率：0Hz");
  auto* period = Find<QComboBox>("TbCmbFre");
  guitest::PickItem(period, "外部上升沿");
  EXPECT_EQ(w->Form().TbCmbFre.Text(), "外部上升沿");
  EXPECT_TRUE(w->Form().MenuStaCoor);
  EXPECT_TRUE(prompter.Errors.empty());
}

TEST_F(AcquisitionControls, GlitchMenuEntries) {
  QAction* check = w->MenuAction(UiOrder::MenuCheck);
  QAction* filter = w->MenuAction(UiOrder::MenuFilter);
  ASSERT_NE(check, nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(check->text(), "毛刺检测");
  EXPECT_EQ(filter->text(), "数字滤波");
  test::Samples(w->Form().St)[10] = 0x0003;
  check->trigger();
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"检测到毛刺2个"});
  const int redraws = w->RedrawsHandled();
  filter->trigger();
  EXPECT_EQ(test::Words(w->Form().St)[10], 0);  // the filtered capture took the old one's place
  EXPECT_EQ(prompter.Messages.back(), "数字滤波完成");
  Pump();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  check->trigger();
  EXPECT_EQ(prompter.Messages.back(), "没有检测到毛刺");
}

TEST_F(AcquisitionControls, StartTheTimerTickAndTheRedrawAfterIt) {
  QAction* start = Action("TbBtnStart");
  ASSERT_NE(start, nullptr);
  Find<QCheckBox>("ChbFilter")->click();
  start->trigger();
  auto* led = Find<TLedRound>("LEDWork");
  EXPECT_TRUE(led->Active());
  EXPECT_TRUE(w->PollTimer()->isActive());
  EXPECT_EQ(w->PollTimer()->interval(), 500);
  Pump();
  const int redraws = w->RedrawsHandled();
  // The tick: the capture is complete at once on the simulated analyser.
  QMetaObject::invokeMethod(w->PollTimer(), "timeout", Qt::DirectConnection);
  EXPECT_EQ(w->RedrawsHandled(), redraws) << "the redraw is posted, it runs after the tick";
  EXPECT_FALSE(w->PollTimer()->isActive());
  EXPECT_FALSE(led->Active());
  EXPECT_TRUE(w->StatusPanel(4)->text().startsWith("01.Channel频率："));
  Pump();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  EXPECT_TRUE(prompter.Messages.empty());
}

}  // namespace
}  // namespace zv
