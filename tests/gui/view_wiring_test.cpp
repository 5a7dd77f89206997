// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view's controls on the real main window: tool buttons, go-to box,
// status and colour menus, scroll bar, plot mouse and wheel, shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include "common/capture_edit.h"
#include "gui/gui_fixture.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

using W = std::pair<uint32_t, uint32_t>;

// Shared window and helpers for the view tests. SetUp opens and shows a real main window; a test
// then acts through a tool button, menu, key or mouse event, and reads the result back from the
// form's model or the widgets.
class ViewWiringTest : public guitest::MainWindowTest {
 protected:
  // The base fixture is set up before Open(), and the Pump at the end handles the redraw posted on
  // opening, so each test starts with the first redraw done.
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    Pump();
  }
  // Posted events only: the redraw message, not the window system's.
  void Pump() { QCoreApplication::sendPostedEvents(); }
  MainForm& F() { return w->Form(); }
  // First and end sample of the visible stretch as the view model holds them, so the tests compare
  // numbers and not pixels.
  W Window() { return {F().View.ViewStart, F().View.ViewEnd}; }
  // Looked up by object name inside the tool bar; gives nullptr if there is no such box, hence the
  // ASSERT_NE before use.
  QLineEdit* GotoBox() { return w->ToolBar()->findChild<QLineEdit*>("EdtGoto"); }
  // Runs a tool action found by its hint text. The ASSERT leaves only this helper, not the calling
  // test, so a missing button is reported and the test goes on with the window unchanged.
  void Trigger(const QString& hint) {
    QAction* a = Tool(hint);
    ASSERT_NE(a, nullptr) << hint.toStdString();
    a->trigger();
    Pump();
  }

  TFrmMain* w = nullptr;
};

TEST_F(ViewWiringTest, ToolBarCarriesTheViewButtonsInOrder) {
  const QStringList hints = {"放大",
                             "全景图像",
                             "缩小",
                             "光标1",
                             "光标2",
                             "适合光标",
                             "转到触发位置",
                             "转到坐标...",
                             "转到上一个沿变化",
                             "转到下一个沿变化"};
  // Collects the listed hints in tool bar order. Other items are skipped, so new buttons may stand
  // between them, but a missing, doubled or swapped one makes the lists differ.
  QStringList seen;
  for (QAction* a : w->ToolBar()->actions()) {
    QString tip = a->toolTip();
    // The go-to box sits in the bar as a widget, so its hint is read from the line edit and not
    // from the action that carries it.
    if (QWidget* widget = w->ToolBar()->widgetForAction(a); widget && qobject_cast<QLineEdit*>(widget))
      tip = widget->toolTip();
    if (hints.contains(tip)) seen << tip;
  }
  EXPECT_EQ(seen, hints);
  EXPECT_EQ(Tool("全景图像")->text(), "适合图像");
  EXPECT_EQ(Tool("转到触发位置")->text(), "触发位置");
  ASSERT_NE(GotoBox(), nullptr);
  EXPECT_EQ(GotoBox()->text(), "0");
}

// Each step starts from the window the last one left. Zooming in halves the width and keeps the
// start at 0 here: 16384 becomes 8192, and the full 524287 becomes 262143.
TEST_F(ViewWiringTest, FirstRedrawPaintsTheDefaultWindowAndButtonsMoveIt) {
  EXPECT_EQ(Window(), W(0, 16384));
  Trigger("放大");
  EXPECT_EQ(Window(), W(0, 8192));
  Trigger("缩小");
  EXPECT_EQ(Window(), W(0, 16384));
  Trigger("全景图像");
  EXPECT_EQ(Window(), W(0, 524287));
  Trigger("放大");
  Trigger("转到触发位置");
  EXPECT_EQ(Window(), W(0, 262143));  // half the capture: centring on 8192 starts at 0
}

TEST_F(ViewWiringTest, GotoBoxTakesDigitsOnlyAndGoesOnEnter) {
  QLineEdit* edit = GotoBox();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->clear();
  // The letter is refused with one message while the digits around it go in, leaving 100000.
  // Return then centres the unchanged width of 16384 on that sample, 8192 to each side.
  QTest::keyClicks(edit, "10a0000");
  EXPECT_EQ(edit->text(), "100000");
  ASSERT_EQ(prompter.Messages.size(), 1u);
  EXPECT_EQ(prompter.Messages[0], "请输入数字");
  QTest::keyClick(edit, Qt::Key_Return);
  Pump();
  EXPECT_EQ(Window(), W(100000 - 8192, 100000 + 8192));

  // setText goes past the key filter, so this text reaches the number conversion on Return and
  // fails there.
  edit->setText("1.5");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_EQ(prompter.Errors[0], "'1.5' is not a valid integer value");
  // A valid number but beyond the capture's 524288 samples: a message comes and the window stays
  // where it was. Key_Enter is the keypad's key, so both enter keys are covered.
  edit->setText("999999");
  QTest::keyClick(edit, Qt::Key_Enter);
  EXPECT_EQ(prompter.Messages.back(), "超出范围");
  EXPECT_EQ(Window(), W(100000 - 8192, 100000 + 8192));
}

// Delete and Tab type no character: the box edits and is left as any edit is,
// without the message for a refused key. The keys carry the control
// characters the desktop gives them (DEL, TAB).
TEST_F(ViewWiringTest, GotoBoxLeavesDeleteAndTabToTheEdit) {
  QLineEdit* edit = GotoBox();
  ASSERT_NE(edit, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  edit->setText("1234");
  // The cursor stands between 1 and 2, so Delete takes out the 2 and leaves 134.
  edit->setCursorPosition(1);
  // Sends the events straight to the box, whatever has the focus. That is why Escape still reaches
  // it below, after Tab has moved the focus away.
  auto press = [&](Qt::Key key, char16_t text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(text)));
    QApplication::sendEvent(edit, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(text)));
    QApplication::sendEvent(edit, &up);
  };
  press(Qt::Key_Delete, 0x7f);
  EXPECT_EQ(edit->text(), "134");
  press(Qt::Key_Tab, u'\t');
  EXPECT_FALSE(edit->hasFocus());
  EXPECT_TRUE(prompter.Messages.empty());
  press(Qt::Key_Escape, 0x1b);  // a character other than the accepted ones
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"请输入数字"});
  EXPECT_EQ(edit->text(), "134");
}

TEST_F(ViewWiringTest, StatusMenuTicksFollowTheModel) {
  QMenu* menu = TopMenu("状态");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(menu), QStringList({"时间", "坐标", "时间+坐标", "-", "起始为0", "起始为触发"}));
  auto item = [&](const char* text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    // The cast gives both returns the type QAction*, which the lambda's deduced return type needs.
    return static_cast<QAction*>(nullptr);
  };
  EXPECT_TRUE(item("时间")->isChecked());
  EXPECT_TRUE(item("起始为触发")->isChecked());
  item("坐标")->trigger();
  EXPECT_TRUE(F().MenuStaCoor);
  EXPECT_TRUE(item("坐标")->isChecked());
  EXPECT_FALSE(item("时间")->isChecked());
  item("坐标")->trigger();  // a ticked item stays ticked
  EXPECT_TRUE(item("坐标")->isChecked());
  item("起始为0")->trigger();
  EXPECT_FALSE(item("起始为触发")->isChecked());
  // Cursor 1 is at sample 0, so a plain 0 shows both choices at work: a coordinate without a time
  // unit, counted from the start and not from the trigger.
  EXPECT_EQ(w->StatusPanel(0)->text(), "光标1: 0");
}

TEST_F(ViewWiringTest, ColourMenuSitsUnderSettingsWithDefaultsAfterASeparator) {
  QMenu* settings = TopMenu("设置");
  ASSERT_NE(settings, nullptr);
  QMenu* colours = nullptr;
  for (QAction* a : settings->actions())
    if (a->text() == "颜色设置") colours = a->menu();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(Entries(colours), QStringList({"通道颜色", "总线颜色", "触发线颜色", "光标一颜色", "光标二颜色",
                                           "移动光标颜色", "-", "默认颜色"}));
  // The colour the prompter hands back when the menu entry asks for one; it has to be queued
  // before the trigger.
  prompter.ColorAnswers = {RGB(10, 20, 30)};
  const int before = w->RedrawsHandled();
  colours->actions()[2]->trigger();  // trigger line
  Pump();
  EXPECT_EQ(F().St.DisplayColor[kSlotTrigger], RGB(10, 20, 30));
  EXPECT_EQ(F().PlotLogic.Channel[PlotModel::kTriggerLine].Color, RGB(10, 20, 30));
  // The new colour costs exactly one redraw, counted from the value taken before the menu entry
  // ran.
  EXPECT_EQ(w->RedrawsHandled(), before + 1);
  colours->actions().back()->trigger();
  Pump();
  EXPECT_EQ(F().PlotLogic.Channel[PlotModel::kTriggerLine].Color, clRed);
}

TEST_F(ViewWiringTest, ScrollBarScrollsByItsPageStep) {
  QScrollBar* sb = w->ScrollBar();
  // The largest start that still fits a whole window: 524288 - 16384 = 507904. At the maximum the
  // window therefore ends at 524288, one past the last sample.
  EXPECT_EQ(sb->maximum(), 524287 - 16384 + 1);
  EXPECT_EQ(sb->pageStep(), 1024);
  sb->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Window(), W(1024, 17408));
  EXPECT_EQ(sb->value(), 1024);
  sb->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Window(), W(524288 - 16384, 524288));
}

// The keys build on each other, so their order matters: Right moves by 1024 from the window that
// Minus restored, and Home has to undo End before the jump to the trigger.
TEST_F(ViewWiringTest, ShortcutsGoThroughTheViewRoutines) {
  auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w, Qt::Key(k), m);
    Pump();
  };
  w->setFocus();
  key(Qt::Key_Plus);
  EXPECT_EQ(Window(), W(0, 8192));
  key(Qt::Key_Minus);
  EXPECT_EQ(Window(), W(0, 16384));
  key(Qt::Key_Right);
  EXPECT_EQ(Window(), W(1024, 17408));
  key(Qt::Key_End);
  EXPECT_EQ(Window(), W(524288 - 16384, 524288));
  key(Qt::Key_Home);
  EXPECT_EQ(Window(), W(0, 16384));
  // Moves the trigger to 102400, far enough from both ends that the window centred on it, 94208 to
  // 110592, is not cut off.
  F().St.TrigPst = 100 * 1024;
  key(Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Window(), W(100 * 1024 - 8192, 100 * 1024 + 8192));
  key(Qt::Key_F);
  EXPECT_EQ(Window(), W(0, 524287));
}

// Adds plot geometry to the fixture. Mouse positions are given as pixels from the data area's top
// left corner, and the expected samples come from the plot's own pixel conversion, so the tests
// hold for any plot width.
class PlotMouseTest : public ViewWiringTest {
 protected:
  PlotWidget* Plot() { return w->Plot(); }
  QPoint InView(int x, int y) { return Plot()->DataViewRect().topLeft() + QPoint(x, y); }
  uint32_t SampleAtPixel(int x) { return uint32_t(Plot()->XAtPixel(x)); }
  uint32_t Line(int channel) { return F().PlotLogic.MarkerPos(channel); }
  // The data area holds 16 rows, so a centre is an odd multiple of 1/32 of its height: at 320
  // pixels, row 2 gives 320 * 5 / 32 = 50, the middle of 40 to 60. Multiplying first keeps the
  // integer division exact enough.
  int RowTop(int row) { return Plot()->DataViewRect().height() * (2 * row + 1) / 32; }  // a row's centre line
};

TEST_F(PlotMouseTest, LeftDragSetsBothCursorsAndTheMovingCursorFollows) {
  // Sets bit 0, channel 1, only at the sample where the drag will end, so the value label can read
  // 1 only if it follows the moving cursor there.
  test::Samples(F().St)[SampleAtPixel(300)] = 1;
  QTest::mousePress(Plot(), Qt::LeftButton, Qt::NoModifier, InView(100, RowTop(2)));
  EXPECT_EQ(F().View.Cursor1Pos, SampleAtPixel(100));
  EXPECT_EQ(F().St.ActiveRow, 2);
  QTest::mouseMove(Plot(), InView(300, RowTop(5)));
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), SampleAtPixel(300));
  EXPECT_EQ(w->ValueLabelWidget(0)->text(), "Val.1");
  QTest::mouseRelease(Plot(), Qt::LeftButton, Qt::NoModifier, InView(300, RowTop(5)));
  EXPECT_EQ(F().View.Cursor2Pos, SampleAtPixel(300));
  // The distance between the cursors in samples, times the sample period of 20 ns.
  EXPECT_EQ(w->StatusPanel(2)->text(),
            "Delta: " + QString::number((SampleAtPixel(300) - SampleAtPixel(100)) * 20) + "ns");
}

TEST_F(PlotMouseTest, RightDragMovesOnlyTheMovingCursor) {
  QTest::mousePress(Plot(), Qt::RightButton, Qt::NoModifier, InView(50, RowTop(0)));
  QTest::mouseMove(Plot(), InView(250, RowTop(0)));
  QTest::mouseRelease(Plot(), Qt::RightButton, Qt::NoModifier, InView(250, RowTop(0)));
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), SampleAtPixel(250));
  EXPECT_EQ(F().View.Cursor1Pos, 0u);
  EXPECT_EQ(F().View.Cursor2Pos, 0u);
  // Time from the trigger at sample 8192, at 20 ns a sample. The cast to int lets a position
  // before the trigger come out negative instead of wrapping round.
  EXPECT_EQ(w->StatusPanel(3)->text(), "当前光标: " + QString::number((int(SampleAtPixel(250)) - 8192) * 20) + "ns");
}

TEST_F(PlotMouseTest, WheelScrollsAPageAndCtrlWheelZoomsAroundThePointer) {
  // Builds the wheel event by hand with delta as its vertical angle; 120 is one notch of a usual
  // wheel, and a negative value scrolls towards later samples.
  auto wheel = [&](int x, int delta, Qt::KeyboardModifiers mods) {
    const QPoint at = InView(x, 50);
    QWheelEvent e(at, Plot()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(Plot(), &e);
    Pump();
  };
  wheel(100, -120, Qt::NoModifier);
  EXPECT_EQ(Window(), W(1024, 17408));
  wheel(100, 120, Qt::NoModifier);
  EXPECT_EQ(Window(), W(0, 16384));

  // A third of the width, off the centre, so that zooming about the middle or the left edge would
  // fail. The pointer is near sample 5461; after zooming in, the window starts near 2731 and that
  // sample stays under it.
  const int px = Plot()->DataViewRect().width() / 3;
  const double before = Plot()->XAtPixel(px);
  wheel(px, 60, Qt::ControlModifier);  // half a notch: nothing yet
  EXPECT_EQ(Window(), W(0, 16384));
  // The second half completes the notch, 60 + 60 = 120, and the width halves once.
  wheel(px, 60, Qt::ControlModifier);
  EXPECT_EQ(F().View.ViewEnd - F().View.ViewStart, 8192u);
  EXPECT_NEAR(Plot()->XAtPixel(px), before, 1.0);
  wheel(px, -120, Qt::ControlModifier);
  EXPECT_EQ(Window(), W(0, 16384));

  // Over the scroll bar the same page a notch, halves adding up.
  auto wheelBar = [&](int delta) {
    QScrollBar* sb = w->ScrollBar();
    const QPoint at(sb->width() / 2, sb->height() / 2);
    QWheelEvent e(at, sb->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(sb, &e);
    Pump();
  };
  wheelBar(-120);
  EXPECT_EQ(Window(), W(1024, 17408));
  EXPECT_EQ(w->ScrollBar()->value(), 1024);
  wheelBar(-60);
  EXPECT_EQ(Window(), W(1024, 17408));
  wheelBar(-60);
  EXPECT_EQ(Window(), W(2048, 18432));
  // Two notches in one event go back two pages, from 2048 to 0.
  wheelBar(240);
  EXPECT_EQ(Window(), W(0, 16384));
}

TEST_F(PlotMouseTest, EdgeKeysFollowTheRowLastPressed) {
  for (uint32_t s = 3000; s < 5000; ++s) test::Samples(F().St)[s] = 1 << 1;  // channel 2: one pulse
  // The samples were written directly into the store, so the redraw has to be asked for.
  w->PostPlotRedraw();
  Pump();
  // A right click makes row 1, channel 2, the one whose edges are searched, and puts the moving
  // cursor near the left end. The search needs a start before the pulse, which the ASSERT_LT below
  // checks.
  QTest::mousePress(Plot(), Qt::RightButton, Qt::NoModifier, InView(10, RowTop(1)));
  QTest::mouseRelease(Plot(), Qt::RightButton, Qt::NoModifier, InView(10, RowTop(1)));
  ASSERT_LT(Line(PlotModel::kMoveCursorLine), 3000u);
  w->setFocus();
  QTest::keyClick(w, Qt::Key_N);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 3000u);
  EXPECT_EQ(w->ValueLabelWidget(1)->text(), "Val.1");
  QTest::keyClick(w, Qt::Key_N);
  // An edge is the first sample of the new level: the pulse covers 3000 to 4999, so its falling
  // edge is at 5000.
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 5000u);
  QTest::keyClick(w, Qt::Key_P);
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 3000u);
  Trigger("转到下一个沿变化");
  EXPECT_EQ(Line(PlotModel::kMoveCursorLine), 5000u);
}

TEST_F(ViewWiringTest, ShortcutsWorkFromStartUp) {
  QApplication::setActiveWindow(w);
  // The key goes to whatever widget has the focus after opening, without the setFocus the other
  // shortcut test makes. Were it swallowed by the go-to box, the window would not zoom and the
  // digits message would appear.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Plus);
  Pump();
  EXPECT_EQ(Window(), W(0, 8192));
  EXPECT_TRUE(prompter.Messages.empty());
}

}  // namespace
}  // namespace zv
