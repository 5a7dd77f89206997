// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "导入" and "导出" → "VCD格式" / "sigrok格式" on the real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/acquisition.h"
#include "common/capture_edit.h"
#include "files/data_commands.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "model/period_box.h"
#include "view/qt/plot_widget.h"
#include "view/status_display.h"

namespace zv {
namespace {

// Imports sigrok sessions through the real main window and checks what the boxes, labels, status
// bar and later commands make of them. One session is built in memory at a period the box offers
// and is exported again as VCD and sigrok; the other is a recorded one at 62.5 ns, which can be
// viewed but neither sampled nor saved as a data file. Paths are queued with the scripted prompter
// before an entry is triggered, and posted events are sent before the window is read.
class InterchangeWiringTest : public guitest::MainWindowTest {
 protected:
  // The base goes first: it selects the simulated kit and resets the bus on which Open() then
  // builds the window.
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    QCoreApplication::sendPostedEvents();
  }
  std::string Path(const QString& name) const { return tmp.filePath(name).toStdString(); }
  // Null when no action has that name.
  QAction* Entry(const char* name) { return w->findChild<QAction*>(name); }

  QTemporaryDir tmp;
  TFrmMain* w = nullptr;
};

TEST_F(InterchangeWiringTest, ImportShowsTheFilesPeriodAndChannelsAndExportWritesThem) {
  CaptureState other;
  other.AddrEnd = 2999;
  for (uint32_t k = 0; k <= other.AddrEnd; ++k) test::Samples(other)[k] = uint16_t((k / 50) & 1);
  other.Channels.ChnName[0] = "CLK";
  WriteFileAtomically(Path("other.sr"), WriteSigrokSession(other, 5000));
  prompter.OpenAnswers.push_back(Path("other.sr"));
  const int redraws = w->RedrawsHandled();
  ASSERT_NE(Entry("MenuImport"), nullptr);
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  EXPECT_EQ(w->ToolBar()->findChild<QComboBox*>("TbCmbFre")->currentText(), "5us");
  EXPECT_EQ(w->ToolBar()->findChild<QLineEdit*>("EdtAddrEnd")->text(), "3");
  EXPECT_EQ(w->ToolBar()->findChild<QLineEdit*>("EdtTrigPst")->text(), "0");
  EXPECT_EQ(w->ChannelLabelWidget(0)->text(), "01.CLK");

  prompter.SaveAnswers.push_back(Path("again.vcd"));
  Entry("MenuVCD")->trigger();
  const std::vector<uint8_t> vcd = ReadWholeFile(Path("again.vcd"));
  const ImportedCapture back = ReadVcd(vcd, {});
  EXPECT_EQ(back.Rate.Ns(), 5000u);
  EXPECT_EQ(back.Samples.Length(), 3072u);  // whole K, the last sample repeated
  const std::vector<uint16_t> backWords = test::StoreWords(back.Samples, 3000);
  EXPECT_TRUE(std::equal(backWords.begin(), backWords.end(), test::Samples(other).begin()));
  EXPECT_EQ(back.Names[0], "CLK");

  prompter.SaveAnswers.push_back(Path("again.sr"));
  Entry("MenuSigrok")->trigger();
  EXPECT_EQ(test::StoreWords(ReadSigrokSession(ReadWholeFile(Path("again.sr")), {}).Samples),
            test::StoreWords(back.Samples));
}

TEST_F(InterchangeWiringTest, A16MHzCaptureOpensAtItsExactPeriod) {
  // A real session at 16 MHz: 62.5 ns a sample, no entry of the box.
  const std::string path =
      std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/spi_cc1101_16mhz/cc1101-read-write.sr";
  prompter.OpenAnswers.push_back(path);
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  auto* box = w->ToolBar()->findChild<QComboBox*>("TbCmbFre");
  EXPECT_EQ(box->count(), 22);
  EXPECT_EQ(box->currentText(), "62.5ns");
  EXPECT_EQ(w->ChannelLabelWidget(1)->text(), "02.CLK");

  // The status bar's times at cursor 1 on sample 20 and cursor 2 on 1: 1.25 us and 62.5 ns.
  w->Run([this] {
    MainForm& f = w->Form();
    // Times count from sample 0, so cursor 1 reads 20 * 62.5 = 1250 ns.
    f.MenuStaZero = true;
    f.MenuStaTrig = false;
    f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 20);
    f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 1);
    StatusDisplay(f);
  });
  EXPECT_EQ(w->StatusPanel(0)->text(), "光标1: 1.25us");
  EXPECT_EQ(w->StatusPanel(1)->text(), "光标2: 62.5ns");
  // 19 samples apart: 19 * 62.5 = 1187.5 ns. A period rounded to 62 or 63 ns would give 1178 or
  // 1197 instead.
  EXPECT_EQ(w->StatusPanel(2)->text(), "Delta: 1.1875us");

  // The analyser cannot sample at it: starting says so and sends nothing.
  w->Run([this] { TbBtnStartClick(w->Form()); });
  // Must stop the test when it fails, as back() on an empty list is undefined.
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_EQ(prompter.Messages.back(), ExtraPeriodStartMessage("62.5ns"));
  EXPECT_FALSE(w->Form().TimerPaint.Enabled);

  // Nor can a capture data file name it.
  w->Run([this] { SaveData(w->Form()); });
  // The newest message is now the one about saving, which replaces the start message as the last
  // in the list.
  EXPECT_EQ(prompter.Messages.back(), DatRateMessage(SampleRate::OfHz(16000000)));
  EXPECT_NE(prompter.Messages.back().find("16 MHz (62.5ns)"), std::string::npos);
}

// A session four times the analyser's memory opens whole: the scroll bar, the
// goto box and the cursors reach its last samples, and the status bar gives
// their times.
TEST_F(InterchangeWiringTest, ALongSessionOpensWholeToItsLastSample) {
  prompter.OpenAnswers.push_back(std::string(ZORVANE_SOURCE_DIR) +
                                 "/tests/fixtures/captures/i2c_cat24c256_eeprom/glasgow-firmware-flash.sr");
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  ASSERT_TRUE(prompter.Messages.empty()) << prompter.Messages.front();
  EXPECT_EQ(w->ToolBar()->findChild<QLineEdit*>("EdtAddrEnd")->text(), "1954");  // 2,000,000 samples in whole K
  MainForm& f = w->Form();
  EXPECT_EQ(f.St.AddrEnd, 1954u * 1024 - 1);

  QScrollBar* sb = w->ScrollBar();
  sb->triggerAction(QAbstractSlider::SliderToMaximum);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(f.View.ViewEnd, 1954u * 1024);
  EXPECT_EQ(f.View.ViewEnd - f.View.ViewStart, 16384u);

  auto* go = w->ToolBar()->findChild<QLineEdit*>("EdtGoto");
  go->setText("1999999");
  QTest::keyClick(go, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();
  EXPECT_LE(f.View.ViewStart, 1999999u);
  EXPECT_GT(f.View.ViewEnd, 1999999u);

  w->Run([&f] {
    f.MenuStaZero = true;
    f.MenuStaTrig = false;
  });
  PlotWidget* plot = w->Plot();
  const QPoint right = plot->DataViewRect().topLeft() + QPoint(plot->DataViewRect().width() - 2, 20);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, right);
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, right);
  const SamplePos at = f.View.Cursor1Pos;
  EXPECT_GT(at, 1999000u);
  EXPECT_EQ(f.View.Cursor2Pos, at);
  EXPECT_EQ(w->StatusPanel(0)->text().toStdString(), "光标1: " + std::to_string(at) + "us");  // 1 us a sample
}

// A capture of more K than four digits (20M samples: 19532K) shows every
// digit of its depth, and the box is back to four digits after a short one.
TEST_F(InterchangeWiringTest, TheDepthBoxHoldsEveryDigitOfALongCapture) {
  const std::string vcd = "$timescale 1 us $end $var wire 1 ! a $end $enddefinitions $end #0 1! #1 0! #20000000 1!\n";
  WriteFileAtomically(Path("long.vcd"), std::vector<uint8_t>(vcd.begin(), vcd.end()));
  auto* depth = w->ToolBar()->findChild<QLineEdit*>("EdtAddrEnd");
  const int four = depth->minimumWidth();
  prompter.OpenAnswers.push_back(Path("long.vcd"));
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(depth->text(), "19532");
  EXPECT_GE(depth->minimumWidth(), depth->fontMetrics().horizontalAdvance("19532") + 12);
  EXPECT_EQ(depth->maximumWidth(), depth->minimumWidth());

  const std::string shortVcd = "$timescale 1 us $end $var wire 1 ! a $end $enddefinitions $end #0 1! #1 0! #2000 1!\n";
  WriteFileAtomically(Path("short.vcd"), std::vector<uint8_t>(shortVcd.begin(), shortVcd.end()));
  prompter.OpenAnswers.push_back(Path("short.vcd"));
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(depth->text(), "2");
  EXPECT_EQ(depth->minimumWidth(), four);
}

}  // namespace
}  // namespace zv
