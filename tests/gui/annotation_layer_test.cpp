// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The annotation layer on the real main window: adding decoders through
// "添加到波形…" (and refusing bad setups), the pane's rows, its pixels, a
// click onto the cursors, the table's search, selection and export, a new
// capture replacing every annotation, and the external clock (a decoder
// needing a time base refused, or waiting in the pane for a timed capture).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "files/interchange_commands.h"
#include "files/sigrok_session.h"
#include "gui/layer_fixture.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"
#include "view/status_display.h"

namespace zv {
namespace {

class AnnotationLayerTest : public guitest::LayerWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithLayer());
    // The scenario at 20 ns over the whole memory (10.5 ms) from 200 us
    // before a text line: text lines on
    // channel 1, I2C on 2/3, SPI on 4..7.
    NewCapture(2'800'000);
  }
  void NewCapture(uint64_t fromNs) {
    ScenarioCapture(fromNs);
    Pump();
  }
  AddDecoderDialog* OpenDialog() {
    for (QAction* a : TopMenu("解码")->actions())
      if (a->text() == "添加到波形…") a->trigger();
    Pump();
    auto* dlg = w->findChild<AddDecoderDialog*>("DlgAddDecoder");
    EXPECT_NE(dlg, nullptr);
    if (dlg) { EXPECT_TRUE(dlg->isVisible()); }
    return dlg;
  }
  // Fills the dialog: kind 0 RS232, 1 I2C, 2 SPI; boxes by name -> item index.
  void Confirm(AddDecoderDialog* dlg, int kind, std::initializer_list<std::pair<const char*, int>> boxes,
               const char* baud = nullptr) {
    dlg->findChild<QComboBox*>("CmbDecoder")->setCurrentIndex(kind);
    for (auto [name, index] : boxes) dlg->findChild<QComboBox*>(name)->setCurrentIndex(index);
    if (baud) dlg->findChild<QLineEdit*>("EdtBound")->setText(baud);
    dlg->findChild<QPushButton*>("BtnOk")->click();
    Pump();
  }
  void AddRs232AndI2c() {
    Confirm(OpenDialog(), 0, {{"CmbChn", 0}}, "115200");
    Confirm(OpenDialog(), 1, {{"CmbChnScl", 1}, {"CmbChnSda", 2}});
    ASSERT_EQ(layer->Store().Entries().size(), 2u);
  }
  const AnnotationRun& RunAt(size_t i) { return *layer->Store().Entries().at(i).Run; }
  // The first annotation of row 0 of run i whose longest text starts with `text`.
  AnnotationRef Find(size_t i, std::string_view text) {
    const AnnotationRun& run = RunAt(i);
    for (size_t k = 0; k < run.Count(0); ++k)
      if (run.LongestText(run.At(0, k).Texts).starts_with(text)) return run.At(0, k);
    ADD_FAILURE() << text;
    return {};
  }
  void Show(double min, double span) {
    w->Form().PlotLogic.XAxis.SetMinSpan(min, span);
    w->Sync();
  }
};

TEST_F(AnnotationLayerTest, AddedDecodersShowTheirRowsUnderThePlotInItsSplitter) {
  DecoderPane* pane = layer->Pane();
  EXPECT_FALSE(pane->isVisible());  // no decoder, no pane: the plot as before
  auto* split = qobject_cast<QSplitter*>(w->centralWidget());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->widget(0), w->PlotArea());
  EXPECT_EQ(split->widget(1), pane);

  AddRs232AndI2c();
  EXPECT_TRUE(prompter.Messages.empty());
  EXPECT_TRUE(pane->isVisible());
  std::vector<std::string> names;
  for (const DecoderPane::ShownRow& r : pane->Rows()) names.push_back(RunAt(r.Id - 1).Row(r.Row).Name);
  EXPECT_EQ(names, (std::vector<std::string>{"RS232: 数据", "RS232: 错误", "I2C: 数据"}));
  // "Hello from Zorvane" on the RS232 row, the write to 0xA0 with ACKs on the I2C row.
  std::string text;
  const AnnotationRun& uart = RunAt(0);
  for (size_t k = 0; k < 18; ++k) text += char(*uart.At(0, k).Byte);
  EXPECT_EQ(text, "Hello from Zorvane");
  const AnnotationRef addr = Find(1, "地址写：0xA0");
  EXPECT_EQ(RunAt(1).Class(addr.Class).Id, "address-write");
  EXPECT_EQ(RunAt(1).Class(Find(1, "ACK").Class).Id, "ack");
  EXPECT_TRUE(layer->Table()->isVisible());
  EXPECT_EQ(layer->Table()->Table().Size(), RunAt(0).TotalCount() + RunAt(1).TotalCount());

  // The context menu of a row: hide it, then remove its decoder.
  auto menuEntry = [&](int row, const QString& prefix) -> QAction* {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(pane->DataLeft() + 5, row * DecoderPane::kRowHeight + 5),
                        pane->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(pane, &e);
    auto* menu = w->findChild<QMenu*>("MnuDecoderPane");
    if (!menu) return nullptr;
    menu->setObjectName("");  // the next look-up finds the next menu
    for (QAction* a : menu->actions())
      if (a->text().startsWith(prefix)) return a;
    return nullptr;
  };
  QAction* hide = menuEntry(1, "隐藏行“RS232: 错误”");
  ASSERT_NE(hide, nullptr);
  hide->trigger();
  EXPECT_EQ(pane->Rows().size(), 2u);
  QAction* remove = menuEntry(0, "移除解码器“RS232 (通道1, 115200)”");
  ASSERT_NE(remove, nullptr);
  remove->trigger();
  ASSERT_EQ(pane->Rows().size(), 1u);
  EXPECT_EQ(RunAt(0).DecoderId(), "i2c");
  EXPECT_EQ(layer->Table()->Table().Size(), RunAt(0).TotalCount());
}

TEST_F(AnnotationLayerTest, RefusedSetupsShowTheirMessageAndAddNothing) {
  struct Case {
    int kind;
    std::initializer_list<std::pair<const char*, int>> boxes;
    const char* baud;
    const char* message;  // Message, or nullptr: an error box
  } cases[] = {
      {1, {{"CmbChnScl", 2}, {"CmbChnSda", 2}}, nullptr, "SCL与SDA不能设置为同一通道"},
      {2, {{"CmbChnCs", 3}, {"CmbChnSck", 4}, {"CmbChnMiso", 4}, {"CmbChnMosi", 5}}, nullptr, "不能设置为同一通道"},
      {0, {}, "0", "波特率必须大于0"},
      {0, {}, "abc", nullptr},
  };
  AddDecoderDialog* dlg = OpenDialog();
  for (const Case& c : cases) {
    prompter.Clear();
    Confirm(dlg, c.kind, c.boxes, c.baud);
    if (c.message) {
      EXPECT_EQ(prompter.Messages, std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(prompter.Errors, std::vector<std::string>{"'abc' is not a valid integer value"});
    }
    EXPECT_TRUE(dlg->isVisible()) << "the dialog stays for a correction";
    EXPECT_TRUE(layer->Store().Entries().empty());
  }
  EXPECT_FALSE(layer->Pane()->isVisible());
}

TEST_F(AnnotationLayerTest, PanePixelsBoxesInClassColoursErrorsRedMergedMarksAndCursors) {
  // A run of our own: a wide data box, a narrow error box, a dense burst.
  auto run = std::make_shared<AnnotationRun>("t", "T");
  run->AddClass("data", "数据");
  run->AddClass("error", "错误", true);
  run->AddRow("r", "T: 数据", {0, 1});
  run->Add(100, 399, 0, 0, {"Data = 0x5A", "5A"});
  run->Add(500, 549, 1, 0, {"E"});
  for (uint32_t k = 0; k < 2000; ++k) run->Add(1000 + k / 2 * 2, 1000 + k / 2 * 2, 0, 0, {"n"});
  run->Add(3200, 3399, 0, 0, {"x"});  // two back to back
  run->Add(3400, 3599, 0, 0, {"y"});
  run->Finish();
  AnnotationStore store;
  store.SetRun(store.Add(), run, store.Generation());
  DecoderPane pane(*w, store);
  Show(0, 4000);
  w->Form().PlotLogic.SetMarker(PlotModel::kCursor1Line, 3000);
  const QImage img = pane.RenderImage(QSize(w->PlotArea()->width(), DecoderPane::kRowHeight));
  const int left = pane.DataLeft(), width = pane.DataWidth();
  ASSERT_GT(width, 500);
  auto px = [&](double sample) { return left + int(std::floor(sample / 4000 * width)); };
  const int y = DecoderPane::kRowHeight / 2;
  const QColor data = AnnotationColor(*run, 0);
  EXPECT_EQ(img.pixelColor(px(110), 4), data);  // box edge, away from its text
  EXPECT_EQ(img.pixelColor(px(390), y + 6), data);
  EXPECT_EQ(AnnotationColor(*run, 1), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(px(520), 4), QColor(255, 0, 0));
  EXPECT_NE(img.pixelColor(px(450), 4), data);  // between the boxes: the row's ground
  EXPECT_NE(img.pixelColor(px(450), 4), QColor(255, 0, 0));
  // The burst (a sample every two, a column holds several): one mark.
  EXPECT_EQ(img.pixelColor(px(2000), 4).rgb(), data.darker(160).rgb());
  EXPECT_EQ(img.pixelColor(px(2000), y), data);
  // The cursor line runs through the pane.
  const PlotChannel& c1 = w->Form().PlotLogic.Channel[PlotModel::kCursor1Line];
  EXPECT_EQ(img.pixelColor(px(3000), y), QColor(Red(c1.Color), Green(c1.Color), Blue(c1.Color)));
  // Back-to-back boxes keep a pixel of the ground between them.
  int ground = 0;
  for (int x = px(3250); x <= px(3550); ++x) ground += img.pixelColor(x, 4) == QColor(24, 24, 24) ? 1 : 0;
  EXPECT_EQ(ground, 1);
  // The label left of the data area.
  bool labelInk = false;
  for (int x = 4; x < left - 4; ++x) labelInk |= img.pixelColor(x, y) != QColor(Qt::black);
  EXPECT_TRUE(labelInk);
}

TEST_F(AnnotationLayerTest, AClickOnAnAnnotationPutsBothCursorsOnItAndRedraws) {
  AddRs232AndI2c();
  const AnnotationRef byte = Find(1, "数据：0x5A");
  Show(byte.First - 2000.0, 8000);
  DecoderPane* pane = layer->Pane();
  const int row = 2;  // "I2C: 数据"
  const double mid = (byte.First + byte.Last) / 2.0;
  const QPoint at(pane->DataLeft() + int((mid - (byte.First - 2000.0)) / 8000 * pane->DataWidth()),
                  row * DecoderPane::kRowHeight + DecoderPane::kRowHeight / 2);
  EXPECT_TRUE(pane->ToolTipAt(at).startsWith("数据：0x5A 'Z'\n开始："));
  const int redraws = w->RedrawsHandled();
  QTest::mouseClick(pane, Qt::LeftButton, {}, at);
  Pump();
  EXPECT_EQ(w->Form().View.Cursor1Pos, byte.First);
  EXPECT_EQ(w->Form().View.Cursor2Pos, byte.Last);
  EXPECT_GT(w->RedrawsHandled(), redraws);
  EXPECT_EQ(w->Form().PlotLogic.MarkerPos(PlotModel::kCursor1Line), byte.First);
  EXPECT_EQ(w->Form().PlotLogic.MarkerPos(PlotModel::kCursor2Line), byte.Last);

  // Zooming repaints the rows with the plot.
  struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      n += e->type() == QEvent::Paint;
      return false;
    }
  } paints;
  pane->installEventFilter(&paints);
  Tool("放大")->trigger();
  Pump();
  EXPECT_GT(paints.n, 0);
  pane->removeEventFilter(&paints);
}

TEST_F(AnnotationLayerTest, TableSearchFindsTheI2cByteSelectsItAndExports) {
  AddRs232AndI2c();
  DecodedTableDock* dock = layer->Table();
  auto* search = dock->findChild<QLineEdit*>("EdtTableSearch");
  search->setText("0x5a");
  const AnnotationTable& t = dock->Table();
  // The 'Z' of "Zorvane" carries 0x5A too; the I2C byte follows within a few.
  for (int i = 0; i < 4; ++i) {
    dock->findChild<QPushButton*>("BtnTableNext")->click();
    Pump();
    const QModelIndex at = dock->View()->currentIndex();
    ASSERT_TRUE(at.isValid());
    EXPECT_EQ(t.Ref(size_t(at.row())).Byte, 0x5A);
    if (t.RunIdOf(size_t(at.row())) == layer->Store().Entries()[1].Id) break;
  }
  const QModelIndex cur = dock->View()->currentIndex();
  ASSERT_TRUE(cur.isValid());
  const AnnotationRef a = t.Ref(size_t(cur.row()));
  EXPECT_EQ(a.Byte, 0x5A);
  EXPECT_EQ(t.Cell(size_t(cur.row()), AnnotationTable::kDecoder, 20), "I2C (SCL 2, SDA 3)");
  EXPECT_EQ(t.Cell(size_t(cur.row()), AnnotationTable::kHex, 20), "5A");
  EXPECT_EQ(t.Cell(size_t(cur.row()), AnnotationTable::kAscii, 20), "Z");
  // The cursors on it, the view centred on it.
  EXPECT_EQ(w->Form().View.Cursor1Pos, a.First);
  EXPECT_EQ(w->Form().View.Cursor2Pos, a.Last);
  const PlotAxis& x = w->Form().PlotLogic.XAxis;
  EXPECT_LT(x.Min, a.First);
  EXPECT_GT(x.Max(), a.Last);
  // Previous wraps round to the last 0x5A; text search ignores case.
  dock->findChild<QPushButton*>("BtnTablePrev")->click();
  Pump();
  EXPECT_EQ(t.Ref(size_t(dock->View()->currentIndex().row())).Byte, 0x5A);
  EXPECT_GT(t.Find("NACK", -1, true), -1);
  EXPECT_EQ(t.Find("nack", -1, true), t.Find("NACK", -1, true));
  search->setText("没有这样的文本");
  prompter.Clear();
  dock->findChild<QPushButton*>("BtnTableNext")->click();
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{kTextNotFound});

  // Columns and filters wide enough for what they show.
  const QFontMetrics fm(dock->View()->font());
  EXPECT_GE(dock->View()->columnWidth(AnnotationTable::kDecoder), fm.horizontalAdvance("RS232 (通道1, 115200)"));
  auto* decoder = dock->findChild<QComboBox*>("CmbTableDecoder");
  EXPECT_GE(decoder->sizeHint().width(), decoder->fontMetrics().horizontalAdvance("RS232 (通道1, 115200)"));
  // Filter to the I2C row, export CSV.
  decoder->setCurrentIndex(decoder->findText("I2C (SCL 2, SDA 3)"));
  EXPECT_EQ(t.Size(), RunAt(1).TotalCount());
  test::TempDir dir;
  prompter.SaveAnswers.push_back(dir.File("t.csv"));
  dock->findChild<QPushButton*>("BtnTableCsv")->click();
  const std::vector<uint8_t> bytes = ReadWholeFile(dir.File("t.csv"));
  const std::string csv(bytes.begin(), bytes.end());
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF时间,采样,解码器,行,文本,十六进制,ASCII,结束采样,开始(秒),结束(秒)\r\n"));
  const std::string line = std::to_string(a.Last) + ",";
  EXPECT_NE(csv.find(",\"I2C (SCL 2, SDA 3)\",I2C: 数据,数据：0x5A 'Z',5A,Z," + line), std::string::npos);

  // Ctrl+C copies the selected line as the text export writes it.
  dock->Select(t.Find("0x5A", -1, true));
  QApplication::clipboard()->clear();
  QTest::keyClick(dock->View(), Qt::Key_C, Qt::ControlModifier);
  const size_t sel = size_t(dock->View()->currentIndex().row());
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), t.LineText(sel, layer->CapturePeriod()));
  EXPECT_NE(QApplication::clipboard()->text().indexOf("\t5A\tZ\t"), -1);

  // The pane's context menu copies and exports one row's annotations.
  DecoderPane* pane = layer->Pane();
  auto rowEntry = [&](const QString& prefix) -> QAction* {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(pane->DataLeft() + 5, 2 * DecoderPane::kRowHeight + 5),
                        pane->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(pane, &e);
    auto* menu = w->findChild<QMenu*>("MnuDecoderPane");
    if (!menu) return nullptr;
    menu->setObjectName("");
    for (QAction* act : menu->actions())
      if (act->text().startsWith(prefix)) return act;
    return nullptr;
  };
  QAction* copyRow = rowEntry("复制行“I2C: 数据”的注释");
  ASSERT_NE(copyRow, nullptr);
  copyRow->trigger();
  const QStringList copied = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(size_t(copied.size()), RunAt(1).Count(0) + 1);  // the header and every item of the row
  QAction* exportRow = rowEntry("导出行“I2C: 数据”的注释…");
  ASSERT_NE(exportRow, nullptr);
  prompter.SaveAnswers.push_back(dir.File("row.csv"));
  exportRow->trigger();
  const std::vector<uint8_t> rowBytes = ReadWholeFile(dir.File("row.csv"));
  const std::string rowCsv(rowBytes.begin(), rowBytes.end());
  EXPECT_EQ(size_t(std::count(rowCsv.begin(), rowCsv.end(), '\n')), RunAt(1).Count(0) + 1);
  EXPECT_EQ(rowCsv.find("I2C: 地址"), std::string::npos);
}

TEST_F(AnnotationLayerTest, TableAndToolTipsCountTimeFromTheStatusBarsOrigin) {
  AddRs232AndI2c();
  DecodedTableDock* dock = layer->Table();
  const AnnotationTable& t = dock->Table();
  const long line = t.Find("0x5A", -1, true);
  ASSERT_GE(line, 0);
  const AnnotationRef a = t.Ref(size_t(line));
  dock->Select(line);  // the cursors onto it
  Pump();
  ASSERT_EQ(w->Form().View.Cursor1Pos, a.First);
  const SampleRate rate = layer->CapturePeriod();
  const int64_t trigger = int64_t(w->Form().St.TrigPst);
  ASSERT_GT(trigger, 0);
  // Where the pane shows the item: its tool tip.
  DecoderPane* pane = layer->Pane();
  Show(a.First - 2000.0, 8000);
  const int x = pane->DataLeft() + int(((a.First + a.Last) / 2.0 - (a.First - 2000.0)) / 8000 * pane->DataWidth());
  int y = -1;
  const auto rows = pane->Rows();
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].Id == t.RunIdOf(size_t(line)) && rows[r].Row == a.Row) y = int(r) * DecoderPane::kRowHeight + 10;
  ASSERT_GE(y, 0);
  struct Case {
    void (*Click)(MainForm&);
    int64_t Origin;
  } cases[] = {{MenuStaTrigClick, trigger}, {MenuStaZeroClick, 0}};
  for (const Case& c : cases) {
    w->Run([&] { c.Click(w->Form()); });
    Pump();
    const int64_t v = int64_t(a.First) - c.Origin;
    EXPECT_EQ(w->Form().StbInf.Panel[0], "光标1: " + rate.CountedTime(v));
    EXPECT_EQ(t.Cell(size_t(line), AnnotationTable::kTime, rate), rate.TimeText(v));
    EXPECT_EQ(dock->View()->model()->index(int(line), AnnotationTable::kTime).data().toString().toStdString(),
              rate.TimeText(v));
    const QString tip = pane->ToolTipAt(QPoint(x, y));
    EXPECT_TRUE(tip.contains(QString::fromStdString("开始：" + std::to_string(a.First) + " / " + rate.TimeText(v))))
        << tip.toStdString();
  }
}

TEST_F(AnnotationLayerTest, ANewCaptureReplacesEveryAnnotationAndOldResultsAreRefused) {
  AddRs232AndI2c();
  const uint64_t old = layer->Store().Generation();
  const AnnotationRef first = Find(1, "Start");
  // A capture 1 ms later: the I2C round starts elsewhere in the samples.
  NewCapture(3'800'000);
  EXPECT_GT(layer->Store().Generation(), old);
  const AnnotationRef moved = Find(1, "Start");
  EXPECT_NE(moved.First, first.First);
  // What a decode of the old capture would bring back is refused.
  auto stale = std::make_shared<AnnotationRun>("i2c", "I2C");
  EXPECT_FALSE(const_cast<AnnotationStore&>(layer->Store()).SetRun(layer->Store().Entries()[1].Id, stale, old));
  EXPECT_EQ(Find(1, "Start").First, moved.First);
  // The table follows: its lines are the new capture's.
  EXPECT_EQ(layer->Table()->Table().Size(), RunAt(0).TotalCount() + RunAt(1).TotalCount());

  // So does an import (the window's one loader for files).
  {
    CaptureState other;
    other.AddrEnd = 262143;
    zorvane::sim::scenario::Fill(2'500'000, 20, test::Samples(other).data(), 262144);
    test::TempDir dir;
    WriteFileAtomically(dir.File("later.sr"), WriteSigrokSession(other, 20));
    const uint64_t gen = layer->Store().Generation();
    w->Run([&] { ImportFile(w->Form(), dir.File("later.sr")); });
    Pump();
    EXPECT_TRUE(prompter.Errors.empty());
    EXPECT_GT(layer->Store().Generation(), gen);
    EXPECT_NE(Find(1, "Start").First, moved.First);
  }

  // A real capture on the simulated analyser runs them again too.
  const uint64_t before = layer->Store().Generation();
  w->findChild<QAction*>("TbBtnStart")->trigger();
  QMetaObject::invokeMethod(w->PollTimer(), "timeout", Qt::DirectConnection);
  Pump();
  EXPECT_GT(layer->Store().Generation(), before);
  EXPECT_NE(layer->Store().Entries()[1].Run, nullptr);
}

TEST_F(AnnotationLayerTest, OnTheExternalClockRs232IsRefusedOrWaitsForATimedCaptureAndI2cRuns) {
  AddRs232AndI2c();
  prompter.Clear();
  CaptureState& st = w->Form().St;
  test::SetCapturePeriod(st, SamplePeriodIndex(std::string(kTextExternalRising)));
  ++st.CaptureSerial;
  w->Sync();
  Pump();
  // The RS232 decoder already added has nothing to decode: its row says
  // why, no error box; I2C runs on samples alone.
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_TRUE(prompter.Messages.empty()) << prompter.Messages.front();
  EXPECT_EQ(layer->Store().Entries()[0].Run, nullptr);
  EXPECT_EQ(layer->Store().Entries()[0].Note, kTextNeedsTimeBaseNote);
  ASSERT_NE(layer->Store().Entries()[1].Run, nullptr);
  EXPECT_GT(RunAt(1).Count(0), 0u);
  const std::vector<DecoderPane::ShownRow> rows = layer->Pane()->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Id, layer->Store().Entries()[0].Id);
  EXPECT_TRUE(layer->Pane()->isVisible());
  const QStringList remembered = QSettings().value(AnnotationLayer::kSettingsKey).toStringList();
  ASSERT_EQ(remembered.size(), 2);

  // Adding another RS232 decoder is refused in the dialog, which stays;
  // nothing is stored.
  struct Case {
    int Kind;
    const char* Message;  // nullptr: added
  } cases[] = {{0, kTextRefusedWithoutTimeBase}, {1, nullptr}};
  for (const Case& c : cases) {
    prompter.Clear();
    AddDecoderDialog* dlg = OpenDialog();
    Confirm(dlg, c.Kind, {}, "115200");
    EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
    if (c.Message) {
      EXPECT_EQ(prompter.Messages, std::vector<std::string>{c.Message});
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_EQ(QSettings().value(AnnotationLayer::kSettingsKey).toStringList(), remembered);
      dlg->reject();
    } else {
      EXPECT_TRUE(prompter.Messages.empty());
      EXPECT_EQ(layer->Store().Entries().size(), 3u);
    }
  }

  // The next timed capture brings its annotations back.
  NewCapture(2'800'000);
  EXPECT_TRUE(prompter.Errors.empty());
  ASSERT_NE(layer->Store().Entries()[0].Run, nullptr);
  EXPECT_TRUE(layer->Store().Entries()[0].Note.empty());
  EXPECT_EQ(RunAt(0).At(0, 0).Byte, 'H');  // "Hello from Zorvane" again
}

}  // namespace
}  // namespace zv
