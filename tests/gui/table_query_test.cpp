// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoded-data table's search box with the query language on the real
// window: a byte sequence across the I2C row selects all its lines and puts
// the cursors on its span, the count and the steps round the end, an error
// names its character, the bytes of a match and of a row export, and the
// pane marks the matches.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "gui/layer_fixture.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

class TableQueryTest : public guitest::LayerWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithLayer());
    // The scenario at 20 ns: I2C on channels 2 and 3 (a write of 0x10 0x5A
    // 0xA5 to 0xA0, a read back, a NACKed write to 0x90, each round).
    ScenarioCapture(2'800'000);
    Pump();
    BuiltinDecoder i2c;
    i2c.What = BuiltinDecoder::Kind::I2c;
    i2c.I2c = {1, 2};
    w->Run([&] { layer->AddDecoder(i2c); });
    Pump();
    dock = layer->Table();
    search = dock->findChild<QLineEdit*>("EdtTableSearch");
    found = dock->findChild<QLabel*>("LblTableFound");
  }
  void Next(bool forward = true) {
    dock->findChild<QPushButton*>(forward ? "BtnTableNext" : "BtnTablePrev")->click();
    Pump();
  }
  void ExportBytes(int entry, const std::string& path) {
    prompter.SaveAnswers.push_back(path);
    dock->findChild<QMenu*>("MnuTableBytes")->actions().at(entry)->trigger();
    Pump();
  }
  // The pixels of the pane in the matches' frame colour.
  int Framed() {
    const QImage img = layer->Pane()->RenderImage(layer->Pane()->size());
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 255, 0);
    return n;
  }
  std::string Read(const std::string& path) {
    const std::vector<uint8_t> b = ReadWholeFile(path);
    return {b.begin(), b.end()};
  }
  DecodedTableDock* dock = nullptr;
  QLineEdit* search = nullptr;
  QLabel* found = nullptr;
};

TEST_F(TableQueryTest, ASequenceSelectsItsLinesStepsRoundTheEndAndExportsItsBytes) {
  const AnnotationTable& t = dock->Table();
  search->setText("0xA0 0x10 0x5A");
  Next();
  ASSERT_TRUE(dock->Matches().has_value());
  const size_t count = dock->Matches()->Count();
  ASSERT_GE(count, 1u);
  EXPECT_EQ(found->text().toStdString(), "第1/" + std::to_string(count) + "个匹配");
  // Address, ACK, register, ACK, data: five lines, the cursors over them.
  const QModelIndexList rows = dock->View()->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 5);
  const long first = dock->View()->currentIndex().row();
  EXPECT_EQ(t.Cell(size_t(first), AnnotationTable::kHex, 20), "A0");
  EXPECT_EQ(w->Form().View.Cursor1Pos, t.Ref(size_t(first)).First);
  EXPECT_EQ(w->Form().View.Cursor2Pos, t.Ref(size_t(first + 4)).Last);
  EXPECT_EQ(t.Cell(size_t(first + 4), AnnotationTable::kHex, 20), "5A");
  // The view went to it; the pane frames it.
  EXPECT_GT(Framed(), 0);
  // Round the end and back.
  for (size_t i = 0; i < count; ++i) Next();
  EXPECT_EQ(dock->View()->currentIndex().row(), first);
  Next(false);
  EXPECT_EQ(found->text().toStdString(), "第" + std::to_string(count) + "/" + std::to_string(count) + "个匹配");
  Next();
  EXPECT_EQ(dock->View()->currentIndex().row(), first);

  // The match's bytes, raw; the row's, as hex text.
  test::TempDir dir;
  ExportBytes(2, dir.File("m.bin"));
  EXPECT_EQ(Read(dir.File("m.bin")), "\xA0\x10\x5A");
  ExportBytes(1, dir.File("row.txt"));
  // (the capture starts after a round's address write to 0x90)
  EXPECT_TRUE(Read(dir.File("row.txt")).starts_with("90 A0 10 5A A5 A0 10 A1 5A A5 90 A0 10 5A A5 A0\n10 A1 5A"))
      << Read(dir.File("row.txt"));
  EXPECT_TRUE(prompter.Messages.empty());

  // Another query forgets the matches: no match to export until a search.
  search->setText("class:nack");
  EXPECT_EQ(found->text(), "");
  EXPECT_EQ(Framed(), 0);
  ExportBytes(2, dir.File("none.bin"));
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"请先搜索并转到一个匹配"});
  Next();
  EXPECT_EQ(t.Cell(size_t(dock->View()->currentIndex().row()), AnnotationTable::kText, 20), "NACK");
}

TEST_F(TableQueryTest, ErrorsShowTheirCharacterPlainTextsStillSearch) {
  search->setText("class:ack && (");
  Next();
  EXPECT_EQ(found->text(), "解析错误：第15个字符：缺少搜索项");
  EXPECT_TRUE(prompter.Messages.empty());
  EXPECT_FALSE(dock->Matches().has_value());
  // Words without the language's operators: the text search as before.
  search->setText("地址写：0xA0");
  Next();
  EXPECT_EQ(found->text().left(2), "第1");
  EXPECT_EQ(dock->Table().Cell(size_t(dock->View()->currentIndex().row()), AnnotationTable::kText, 20), "地址写：0xA0");
  search->setText("没有这样的文本");
  Next();
  EXPECT_EQ(found->text(), "0个匹配");
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{kTextNotFound});
}

}  // namespace
}  // namespace zv
