// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The overview strip as a user drives it (a click centres the view, the
// frame moves and resizes it, 视图 → 概览条 hides it) and 文件 → 比较…: the
// differences listed, gone to, marked on the plot and the strip, ended by a
// new capture; a capture of another rate refused.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstring>

#include "common/run_command.h"
#include "files/qt/compare_dock.h"
#include "files/sigrok_session.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "view/paint.h"
#include "view/qt/overview_strip.h"
#include "view/qt/overview_wiring.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

class OverviewAndCompare : public guitest::MainWindowTest {
 protected:
  TFrmMain& Shown() {
    TFrmMain& w = OpenShown();
    w.resize(1200, 800);
    ScenarioCapture(0);
    w.PostPlotRedraw();
    Pump();
    return w;
  }
  OverviewStrip* Strip() { return Window().findChild<OverviewStrip*>("Overview"); }
  // The strip's pixel of sample s.
  QPoint At(SamplePos s) {
    const QRect span = Strip()->SpanRect();
    return {span.left() + int(double(s) * span.width() / double(Window().Form().St.Cap->Length())), 20};
  }
  SamplePos Centre() {
    const ViewState& v = Window().Form().View;
    return v.ViewStart + (v.ViewEnd - v.ViewStart) / 2;
  }
  // The capture's words with a change, as a raw word file.
  std::string Changed(SamplePos k, uint16_t bits) {
    std::vector<uint16_t> words = Window().Form().St.Cap->Words(0, Window().Form().St.Cap->Length());
    words[k] ^= bits;
    std::vector<uint8_t> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    std::string path = dir_.File("changed.bin");
    WriteFileAtomically(path, bytes);
    return path;
  }
  test::TempDir dir_;
};

TEST_F(OverviewAndCompare, AClickCentresTheViewAndTheFrameMovesAndResizesIt) {
  TFrmMain& w = Shown();
  OverviewStrip* strip = Strip();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->SpanRect().left(), w.PlotDataView().left());
  const SamplePos n = w.Form().St.Cap->Length();
  const SamplePos perPixel = n / SamplePos(strip->SpanRect().width()) + 1;
  QTest::mouseClick(strip, Qt::LeftButton, {}, At(n * 3 / 4));
  EXPECT_NEAR(double(Centre()), double(n * 3 / 4), double(2 * perPixel));

  const SamplePos span = w.Form().View.ViewEnd - w.Form().View.ViewStart;
  const SamplePos start = w.Form().View.ViewStart;
  QTest::mousePress(strip, Qt::LeftButton, {}, At(Centre()));
  QTest::mouseMove(strip, At(Centre()) - QPoint(100, 0));
  QTest::mouseRelease(strip, Qt::LeftButton, {}, At(Centre()) - QPoint(100, 0));
  EXPECT_NEAR(double(start - w.Form().View.ViewStart), double(100 * perPixel), double(2 * perPixel));
  EXPECT_EQ(w.Form().View.ViewEnd - w.Form().View.ViewStart, span);

  // The right edge dragged out: a wider window (zoomed out).
  const QPoint right = At(w.Form().View.ViewEnd);
  QTest::mousePress(strip, Qt::LeftButton, {}, right);
  QTest::mouseMove(strip, right + QPoint(200, 0));
  QTest::mouseRelease(strip, Qt::LeftButton, {}, right + QPoint(200, 0));
  EXPECT_GT(w.Form().View.ViewEnd - w.Form().View.ViewStart, span + 150 * perPixel);
  EXPECT_TRUE(prompter.Errors.empty());
}

TEST_F(OverviewAndCompare, TheDecodersAnnotationsShowAsARowOfMarks) {
  TFrmMain& w = Shown();
  ScenarioCapture(2'800'000);  // I2C on channels 2 and 3
  for (QAction* a : TopMenu("解码")->actions())
    if (a->text() == "添加到波形…") a->trigger();
  Pump();
  auto* dlg = w.findChild<QDialog*>("DlgAddDecoder");
  ASSERT_NE(dlg, nullptr);
  dlg->findChild<QComboBox*>("CmbDecoder")->setCurrentIndex(1);
  dlg->findChild<QComboBox*>("CmbChnScl")->setCurrentIndex(1);
  dlg->findChild<QComboBox*>("CmbChnSda")->setCurrentIndex(2);
  dlg->findChild<QPushButton*>("BtnOk")->click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        Pump();
        Strip()->grab();
        const std::vector<uint32_t>& n = Strip()->Marks().Count;
        return std::any_of(n.begin(), n.end(), [](uint32_t c) { return c > 0; });
      },
      5000));
  const OverviewMarks& m = Strip()->Marks();
  EXPECT_EQ(m.Count.size(), size_t(Strip()->SpanRect().width() * Strip()->devicePixelRatioF()));
  // Traffic in some columns only: the strip shows where the bursts are.
  EXPECT_GT(std::count(m.Count.begin(), m.Count.end(), 0u), 0);
}

TEST_F(OverviewAndCompare, TheViewMenuTickHidesTheStripAndIsRemembered) {
  TFrmMain& w = Shown();
  QAction* tick = w.MenuAction(UiOrder::MenuViewOverview);
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(tick->isChecked());
  tick->trigger();
  EXPECT_FALSE(Strip()->isVisible());
  EXPECT_FALSE(tick->isChecked());
  EXPECT_FALSE(QSettings().value(kOverviewShownKey).toBool());
  CloseWindow();
  TFrmMain& again = OpenShown();
  EXPECT_FALSE(Strip()->isVisible());
  again.MenuAction(UiOrder::MenuViewOverview)->trigger();
  EXPECT_TRUE(Strip()->isVisible());
}

TEST_F(OverviewAndCompare, ADifferenceIsListedGoneToAndMarkedUntilANewCapture) {
  TFrmMain& w = Shown();
  MainForm& f = w.Form();
  prompter.OpenAnswers = {Changed(300001, 0x0400)};
  w.MenuAction(UiOrder::MenuCompare)->trigger();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  auto* dock = w.findChild<CompareDock*>("DockCompare");
  ASSERT_NE(dock, nullptr);
  EXPECT_TRUE(dock->isVisible());
  EXPECT_TRUE(dock->Summary()->text().startsWith(QString::fromUtf8("1 处差异")));
  EXPECT_EQ(dock->Table()->model()->rowCount(), 1);
  EXPECT_EQ(dock->Table()->model()->index(0, 3).data().toString(), QString::fromUtf8("通道11"));
  EXPECT_NEAR(double(Centre()), 300001.0, 1.0);
  ASSERT_EQ(f.PlotLogic.Spans.size(), 1u);
  EXPECT_EQ(f.PlotLogic.Spans[0].X1, 300001.0);
  EXPECT_EQ(f.PlotLogic.Spans[0].Y1, RowLowY(10) - 0.4);  // over channel 11's row only
  dock->NextButton()->click();
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"后面没有差异"});

  // Placed 5 samples later, the two differ nearly everywhere; on the
  // triggers (both the same) they are back to the one change.
  dock->AlignBox()->setCurrentIndex(2);
  dock->OffsetBox()->setText("5");
  dock->AgainButton()->click();
  EXPECT_GT(dock->Table()->model()->rowCount(), 100);
  dock->AlignBox()->setCurrentIndex(1);
  dock->AgainButton()->click();
  EXPECT_EQ(dock->Table()->model()->rowCount(), 1);

  ScenarioCapture(1'000'000);  // a new capture: the comparison is over
  EXPECT_TRUE(f.PlotLogic.Spans.empty());
  EXPECT_EQ(dock->Table()->model()->rowCount(), 0);
  EXPECT_FALSE(dock->NextButton()->isEnabled());
}

TEST_F(OverviewAndCompare, AnUnreadableFileOrACaptureOfAnotherRateIsRefused) {
  TFrmMain& w = Shown();
  const std::string other = dir_.File("other.sr");
  WriteFileAtomically(other, WriteSigrokSession(w.Form().St, SampleRate::OfNs(1000)));
  prompter.OpenAnswers = {dir_.File("missing.dat"), other};
  w.MenuAction(UiOrder::MenuCompare)->trigger();
  w.MenuAction(UiOrder::MenuCompare)->trigger();
  ASSERT_EQ(prompter.Errors.size(), 2u);
  EXPECT_NE(prompter.Errors[1].find("采样率不同"), std::string::npos) << prompter.Errors[1];
  EXPECT_TRUE(w.Form().PlotLogic.Spans.empty());
  EXPECT_FALSE(w.findChild<CompareDock*>("DockCompare")->isVisible());
}

}  // namespace
}  // namespace zv
