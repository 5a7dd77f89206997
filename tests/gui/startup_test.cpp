// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real main window on the offscreen platform: start-up, test patterns,
// About box, menus.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/device_commands.h"
#include "app/qt/about_box.h"
#include "gui/gui_fixture.h"
#include "simulator/clock.h"
#include "view/qt/plot_widget.h"
#include "zorvane.h"

namespace zv {
namespace {

class StartUp : public guitest::MainWindowTest {
 protected:
  // Posted events only.
  static void Pump() { QCoreApplication::sendPostedEvents(); }
  static QStringList MenuTitles(const TFrmMain& w) {
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
      if (a->isVisible()) titles << a->text();
    return titles;
  }
};

TEST_F(StartUp, WindowStateAndVersionsFromTheSimulatedAnalyser) {
  TFrmMain& w = Open();
  ShowAndQuery(w);
  const MainForm& f = w.Form();
  EXPECT_EQ(w.windowTitle(), "Zorvane");
  EXPECT_EQ(f.St.AddrEnd, 524287u);
  EXPECT_EQ(f.St.TrigPst, 8192u);
  EXPECT_EQ(f.EdtAddrEnd.Text, "512");
  EXPECT_EQ(f.EdtTrigPst.Text, "8");
  EXPECT_EQ(f.St.RowMask[15], 0x8000);
  EXPECT_EQ(f.St.VendorSetup.Bytes(), (std::array<uint8_t, 8>{0x40, 0xB3, 0xBA, 0x00, 0, 0, 0x02, 0}));
  EXPECT_EQ(f.PlotLogic.MarkerPos(PlotModel::kTriggerLine), 8192u);
  EXPECT_FALSE(f.TimerPaint.Enabled);
  EXPECT_FALSE(f.LEDWork);
  EXPECT_EQ(w.StatusPanel(5)->text(), "HW:1.2 FW:1.10");
  EXPECT_EQ(w.StatusPanel(4)->text(), "01.Channel频率: 0Hz");
  EXPECT_TRUE(prompter.Messages.empty());
  EXPECT_TRUE(prompter.Errors.empty());
}

TEST_F(StartUp, AnUnknownKitIsNamedInTheNotConnectedPanelsToolTip) {
  setenv("ZORVANE_KIT", "SIM", 1);
  TFrmMain w(prompter);
  ShowAndQuery(w);
  EXPECT_EQ(w.StatusPanel(5)->text(), "设备未连接");
  EXPECT_EQ(w.StatusPanel(5)->toolTip(), "ZORVANE_KIT=\"SIM\" 不是可用的设备接口（可用：usb、sim）");
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(StartUp, WithoutAnalyserThePanelSaysNotConnectedAndTheBoxShowsNone) {
  Bus().SetAnalyserCount(0);
  TFrmMain& w = Open();
  ShowAndQuery(w);
  EXPECT_EQ(w.StatusPanel(5)->text(), "设备未连接");
  EXPECT_EQ(w.StatusPanel(5)->toolTip(), "");
  EXPECT_EQ(w.Form().St.HwVersion, 0);
  EXPECT_TRUE(prompter.Messages.empty());
  // Every row is a flat line at its baseline across the default window.
  for (int i = 0; i < 16; ++i) {
    const auto pts = w.Form().PlotLogic.Channel[i].LinePoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_DOUBLE_EQ(pts[0].y, 30.5 - 2 * i);
    EXPECT_DOUBLE_EQ(pts[1].x, 16384);
  }
  w.MenuAction(UiOrder::MenuAbout)->trigger();
  EXPECT_TRUE(w.AboutBox()->isVisible());
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(w.AboutBox()->windowTitle(), "关于..");
  EXPECT_EQ(w.AboutBox()->LblSw()->text(), "软件版本：1.23");
  EXPECT_EQ(w.AboutBox()->LblHw()->text(), "硬件版本：无");
  EXPECT_EQ(w.AboutBox()->LblFw()->text(), "固件版本：无");
  w.AboutBox()->close();
}

// The window is on the screen before the version query runs: without an
// analyser the query waits for the attach time-out, the window does not.
TEST_F(StartUp, TheWindowIsPaintedBeforeTheVersionQuery) {
  TFrmMain& w = Open();
  size_t commandsAtFirstPaint = 99;
  bool painted = false;
  struct PaintWatch : QObject {
    std::function<void()> OnPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && OnPaint) OnPaint();
      return false;
    }
  } watch;
  watch.OnPaint = [&] {
    if (painted) return;
    painted = true;
    commandsAtFirstPaint = Bus().At(0)->ControlLog().size();
  };
  w.Plot()->installEventFilter(&watch);
  EXPECT_EQ(w.StatusPanel(5)->text(), "Status");
  EXPECT_TRUE(Bus().At(0)->ControlLog().empty());
  ShowAndQuery(w);
  EXPECT_TRUE(painted);
  EXPECT_EQ(commandsAtFirstPaint, 0u);
  const auto log = Bus().At(0)->ControlLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].data, (std::vector<uint8_t>{0xC1, 0x00}));
  EXPECT_EQ(w.StatusPanel(5)->text(), "HW:1.2 FW:1.10");
  // Shown again later: no second query.
  w.hide();
  w.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Bus().At(0)->ControlLog().size(), 1u);
}

TEST_F(StartUp, AboutBoxShowsTheLastQueriedVersionsAndReEnablesTheWindow) {
  Bus().At(0)->SetVersions(0x21, 0x00);
  TFrmMain& w = Open();
  ShowAndQuery(w);
  w.setEnabled(false);  // as while a settings dialog is open
  w.MenuAction(UiOrder::MenuAbout)->trigger();
  EXPECT_EQ(w.AboutBox()->LblHw()->text(), "硬件版本：2.1");
  EXPECT_EQ(w.AboutBox()->LblFw()->text(), "固件版本：无");
  w.AboutBox()->close();
  EXPECT_TRUE(w.isEnabled());
}

TEST_F(StartUp, AboutBoxCarriesTheIconAndItsLabelsWhereTheyBelongUnclipped) {
  TFrmMain& w = Open();
  EXPECT_FALSE(w.windowIcon().pixmap(32).isNull());
  TAboutBox* box = w.AboutBox();
  w.MenuAction(UiOrder::MenuAbout)->trigger();
  auto* icon = box->findChild<QLabel*>("ProgramIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  EXPECT_EQ(icon->geometry(), QRect(8, 8, 33, 33));
  struct Case {
    const char* name;
    QPoint at;
    int minWidth;
  };
  for (const Case& c : {Case{"ProductName", {88, 16}, 125}, Case{"LblSw", {176, 56}, 105},
                        Case{"LblHw", {176, 80}, 105}, Case{"LblFw", {176, 104}, 105}}) {
    SCOPED_TRACE(c.name);
    auto* label = box->findChild<QLabel*>(c.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), c.at);
    EXPECT_GE(label->width(), c.minWidth);
    // The whole text shows, inside the panel.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
  }
  box->close();
}

TEST_F(StartUp, TheWindowTakesItsWidgetsAndTheOpenAboutBoxWithIt) {
  TFrmMain& w = Open();
  ShowAndQuery(w);
  w.MenuAction(UiOrder::MenuAbout)->trigger();
  QPointer<TAboutBox> box = w.AboutBox();
  QPointer<QWidget> plot = w.Plot();
  ASSERT_TRUE(box && box->isVisible());
  CloseWindow();
  EXPECT_TRUE(box.isNull());
  EXPECT_TRUE(plot.isNull());
}

TEST_F(StartUp, TestPatternMenuReadsThePatternAndRedraws) {
  TFrmMain& w = Open();
  Pump();
  const int before = w.RedrawsHandled();
  w.MenuAction(UiOrder::Menu5A)->trigger();
  const auto& buf = test::Words(w.Form().St);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint16_t v) { return v == 0x55AA; }));
  Pump();
  EXPECT_EQ(w.RedrawsHandled(), before + 1);

  w.MenuAction(UiOrder::MenuCnt)->trigger();
  const auto& counter = test::Words(w.Form().St);  // a new capture
  EXPECT_EQ(counter[1000], 1000);
  EXPECT_EQ(counter[70000], uint16_t(70000));
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(StartUp, MenusInTheirOrder) {
  TFrmMain& w = Open();
  EXPECT_TRUE(MenuTitles(w).contains("测试"));
  EXPECT_TRUE(MenuTitles(w).contains("帮助"));
  QStringList test;
  for (QAction* a : qobject_cast<QMenu*>(w.MenuAction(UiOrder::MenuZero)->parent())->actions())
    if (!a->isSeparator()) test << a->text();
  EXPECT_EQ(test.mid(0, 4), (QStringList{"0x0000", "0xffff", "0x55aa", "计数器"}));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The poll timer ticks while a message box is open (its modal loop runs
// timers): each test delivers those ticks itself, two and a half poll
// intervals' worth (two ticks) inside every box.
class PollTimer : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Bus().SetInstantCompletion(false);
    // The analyser's time stands still: a capture started here is still
    // running at every tick, however slowly the machine runs the test.
    Bus().SetClock(std::make_shared<zorvane::sim::ManualClock>());
  }
  void TicksInsideEveryBox(TFrmMain& w) {
    prompter.WhileMessageOpen = [&w] {
      guitest::Tick(w.PollTimer());
      guitest::Tick(w.PollTimer());
    };
  }
};

TEST_F(PollTimer, AFailingPollShowsItsMessageOnceWhileTheBoxIsOpen) {
  TFrmMain& w = Open();
  TicksInsideEveryBox(w);
  w.Run([&] { SendStartCommand(w.Form()); });
  ASSERT_TRUE(w.PollTimer()->isActive());
  Bus().SetAnalyserCount(0);  // unplugged: the next poll fails
  guitest::Tick(w.PollTimer());
  // The ticks inside the box were skipped; the timer stopped when it closed.
  EXPECT_EQ(prompter.Messages, (std::vector<std::string>{"传输错误，请检查设备是否连接！"}));
  EXPECT_FALSE(w.PollTimer()->isActive());
  guitest::Tick(w.PollTimer());
  EXPECT_EQ(prompter.Messages.size(), 1u);
}

TEST_F(PollTimer, DoesNotPollFromInsideAnotherCommandsMessageBox) {
  USBSetMessageHandler([](const char* t, void* c) { static_cast<Prompter*>(c)->Message(t); }, &prompter);
  TFrmMain& w = Open();
  TicksInsideEveryBox(w);
  w.Run([&] { SendStartCommand(w.Form()); });
  ASSERT_TRUE(w.PollTimer()->isActive());
  zorvane::sim::Faults stall;
  stall.stallNextControl = true;
  Bus().SetFaults(stall);
  w.Run([&] { TbBtnStopClick(w.Form()); });  // two boxes, each open over two ticks
  for (const auto& rec : Bus().At(0)->ControlLog()) {
    EXPECT_FALSE(rec.data.size() == 2 && rec.data[0] == 0xC1 && rec.data[1] == 0x01) << "polled inside the box";
  }
  EXPECT_EQ(prompter.Messages.size(), 2u);
  EXPECT_FALSE(w.PollTimer()->isActive());
  USBSetMessageHandler(nullptr, nullptr);
}

// The same tick outside any box does poll: the checks above can fail.
TEST_F(PollTimer, ATickOutsideABoxPollsTheAnalyser) {
  TFrmMain& w = Open();
  w.Run([&] { SendStartCommand(w.Form()); });
  Bus().At(0)->ClearLogs();
  guitest::Tick(w.PollTimer());
  const auto log = Bus().At(0)->ControlLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].data, (std::vector<uint8_t>{0xC1, 0x01}));
  EXPECT_TRUE(w.PollTimer()->isActive());  // the capture is still running
}

}  // namespace
}  // namespace zv
