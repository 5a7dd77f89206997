// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture history in the window: continuous mode stopping on what the
// waveform's RS232 decoder sees, the dock and the tool bar's previous/next,
// and the settings dialog refusing a condition that does not read.
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

#include "app/qt/continuous_dialog.h"
#include "app/qt/session_wiring.h"
#include "common/run_command.h"
#include "decoders/decoder_choice.h"
#include "decoders/qt/annotation_layer.h"
#include "files/history_file.h"
#include "gui_fixture.h"

namespace zv::guitest {
namespace {

class HistoryWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Bus().SetClock(clock);
    OpenShown();
    ASSERT_TRUE(
        Window().findChild<AnnotationLayer*>("AnnotationLayer")->AddDecoder(ParseChoice("builtin uart 0 115200 0 8")));
    MainForm& f = Window().Form();
    f.ChbContinue = true;
    f.EdtTrigPst.Text = "0";
    f.Cont.StopKind = 1;
    f.Cont.StopText = "class:error && t>3ms";
  }
  // Starts continuous mode at scenario time ms, then ticks the poll timer
  // (and lets the window's handlers run) while it captures, at most n times.
  void RunFrom(double ms, int n) {
    clock->Set(uint64_t(ms * 1e6));
    Tool("开始")->trigger();
    for (int i = 0; i < n && Window().Form().LEDWork; ++i) {
      Tick(Window().PollTimer());
      Pump();
    }
  }
  std::shared_ptr<zorvane::sim::ManualClock> clock = std::make_shared<zorvane::sim::ManualClock>();
};

TEST_F(HistoryWindow, ContinuousModeStopsWhenTheDecoderSeesAFramingError) {
  // Every capture from 2.5 ms: lines without a fault; it captures on, one
  // capture after the other once the decoder is done with each.
  RunFrom(2.5, 4);
  MainForm& f = Window().Form();
  EXPECT_TRUE(f.LEDWork);
  EXPECT_GE(f.History.Size(), 3u);
  Tool("停止")->trigger();
  Pump();
  const size_t before = f.History.Size();
  // From 38.5 ms the capture holds line 16's framing error at 45 ms.
  RunFrom(38.5, 4);
  EXPECT_FALSE(f.LEDWork);
  EXPECT_EQ(f.History.Size(), before + 1);
  EXPECT_EQ(f.St.Cap, f.History.At(before).Cap);
  EXPECT_EQ(f.StbInf.Panel[5].rfind("停止条件满足：", 0), 0u) << f.StbInf.Panel[5];
  EXPECT_EQ(f.View.Cursor1Pos, (45'000'000 - 38'500'000) / 20 + uint64_t(24 * 10 * 1e9 / 115200 / 20) + 1);

  // The dock lists them, the newest chosen; previous shows the one before.
  Window().findChild<QAction*>("MenuHistory")->trigger();
  Pump();
  auto* list = Find<QListWidget>("HistoryList");
  ASSERT_EQ(list->count(), int(f.History.Size()));
  EXPECT_EQ(list->currentRow(), int(before));
  EXPECT_FALSE(Window().findChild<QAction*>("TbBtnNextCapture")->isEnabled());
  Window().findChild<QAction*>("TbBtnPrevCapture")->trigger();
  Pump();
  EXPECT_EQ(f.St.Cap, f.History.At(before - 1).Cap);
  EXPECT_EQ(list->currentRow(), int(before - 1));
  list->setCurrentRow(0);
  Pump();
  EXPECT_EQ(f.St.Cap, f.History.At(0).Cap);
}

TEST_F(HistoryWindow, AHistoryOpenedAsASessionFillsTheHistory) {
  RunFrom(2.5, 3);
  Tool("停止")->trigger();
  Pump();
  MainForm& f = Window().Form();
  ASSERT_EQ(f.History.Size(), 3u);
  f.History.Show(1);
  test::TempDir dir;
  const std::string path = dir.File("h.zvs");
  SaveHistoryFile(path, f.History, SessionState{});
  f.History.Clear();
  OpenSession(Window(), *Window().findChild<AnnotationLayer*>("AnnotationLayer"), path);
  Pump();
  ASSERT_EQ(f.History.Size(), 3u);
  EXPECT_EQ(f.St.Cap, f.History.At(1).Cap);
  EXPECT_EQ(f.St.Cap->Length(), 512u * 1024);
}

TEST_F(HistoryWindow, TheSettingsDialogKeepsOnlyWhatReads) {
  MainForm& f = Window().Form();
  ContinuousDialog dlg(&Window(), f);
  dlg.Limit()->setValue(5);
  dlg.StopText()->setText("class:(");
  EXPECT_FALSE(dlg.Apply());
  EXPECT_NE(dlg.Problem()->text().indexOf(QString::fromUtf8("解析错误")), -1) << dlg.Problem()->text().toStdString();
  EXPECT_EQ(f.Cont.StopText, "class:error && t>3ms");
  dlg.StopKind()->setCurrentIndex(2);
  dlg.StopText()->setText("pulse:12<500ns");
  dlg.Folder()->setText("/nonexistent-folder");
  EXPECT_FALSE(dlg.Apply());
  dlg.Folder()->clear();
  EXPECT_TRUE(dlg.Apply());
  EXPECT_EQ(f.Cont.StopKind, 2);
  EXPECT_EQ(f.Cont.StopText, "pulse:12<500ns");
  EXPECT_EQ(f.History.Limit(), 5u);
}

}  // namespace
}  // namespace zv::guitest
