// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the GUI tests share: the main window on the simulated analyser with a
// scripted prompter, event pumping, widget look-up, picking a combo item as
// a user does, and ticks of a timer without waiting for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/qt/frm_main.h"
#include "common/capture_edit.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"
#include "simulator/sim_bus.h"
#include "tests/common/scripted_prompter.h"

namespace zv::guitest {

// The scripted prompter; a message box may run code while it is open, as
// the event loop of a real modal box runs timers and posted events (not
// again inside a box that code opens, so a fault cannot recurse).
class GuiPrompter : public ScriptedPrompter {
 public:
  void Message(const std::string& text) override {
    ScriptedPrompter::Message(text);
    if (!WhileMessageOpen || open_) return;
    open_ = true;
    WhileMessageOpen();
    open_ = false;
  }
  std::function<void()> WhileMessageOpen;

 private:
  bool open_ = false;
};

// One tick of an active timer, delivered now as its interval would deliver
// it; nothing when the timer is not running.
inline void Tick(QTimer* timer) {
  if (!timer->isActive()) return;
  QTimerEvent tick(timer->timerId());
  QCoreApplication::sendEvent(timer, &tick);
}

// Picks item `index` of a combo box as a user's choice from its list does.
inline void PickItem(QComboBox* combo, int index) {
  ASSERT_TRUE(index >= 0 && index < combo->count()) << index;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  emit combo->textActivated(combo->itemText(index));
}
inline void PickItem(QComboBox* combo, const QString& text) { PickItem(combo, combo->findText(text)); }

// The simulated analyser (captures complete at once) and a main window made
// on it by Open(), after the test has set the bus up.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZORVANE_KIT", "sim", 1);
    // The settings (in the suite's own configuration folder) start empty:
    // no decoders remembered from an earlier test.
    QSettings().clear();
    Bus().Reset();
    Bus().SetInstantCompletion(true);
  }
  void TearDown() override {
    window_.reset();
    Bus().Reset();
  }
  static zorvane::sim::Bus& Bus() { return zorvane::sim::Bus::Instance(); }

  TFrmMain& Open() {
    window_ = std::make_unique<TFrmMain>(prompter);
    return *window_;
  }
  TFrmMain& Window() { return *window_; }
  // The window's capture replaced by the simulated analyser's scenario at
  // 20 ns from fromNs on (text lines on channel 1, I2C on 2/3, SPI on 4..7),
  // as a new capture.
  void ScenarioCapture(uint64_t fromNs) {
    CaptureState& st = window_->Form().St;
    zorvane::sim::scenario::Fill(fromNs, 20, test::Samples(st).data(), test::Samples(st).size());
    test::SetCapturePeriod(st, SamplePeriodIndex("20ns"));
    ++st.CaptureSerial;
    window_->Sync();
  }
  // Opened and shown, what the start-up showed cleared from the prompter.
  TFrmMain& OpenShown() {
    Open().show();
    Pump();
    prompter.Clear();
    return *window_;
  }
  // The window on the screen, and the start-up's version query that follows.
  static void ShowAndQuery(TFrmMain& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.StartUpQueryDone(); }, 5000));
  }
  void CloseWindow() { window_.reset(); }

  static void Pump() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // A menu of the menu bar by its title; its entries' captions, "-" for a separator.
  QMenu* TopMenu(const QString& title) {
    for (QAction* a : window_->menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }
  static QStringList Entries(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
  }
  // A tool button's action by its hint.
  QAction* Tool(const QString& hint) {
    for (QAction* a : window_->ToolBar()->actions())
      if (!a->isSeparator() && a->toolTip() == hint) return a;
    return nullptr;
  }
  template <class T>
  T* Find(const char* name) {
    T* c = window_->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  GuiPrompter prompter;

 private:
  std::unique_ptr<TFrmMain> window_;
};

}  // namespace zv::guitest
