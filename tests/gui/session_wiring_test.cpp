// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Session files in the window: a marker added, the session saved and opened
// in a fresh window brings back the decoder rows (a hidden one hidden), the
// marker, the view and the cursors; a damaged session changes nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "common/capture_edit.h"
#include "decoders/qt/annotation_layer.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"
#include "view/navigation.h"
#include "view/qt/marker_dock.h"

namespace zv {
namespace {

class SessionWiringTest : public guitest::MainWindowTest {
 protected:
  AnnotationLayer* Layer() { return Window().findChild<AnnotationLayer*>("AnnotationLayer"); }
  void Menu(const QString& title, const QString& entry) {
    for (QAction* a : TopMenu(title)->actions())
      if (a->text() == entry) a->trigger();
    Pump();
  }
  QTableWidget* MarkerTable() { return Find<MarkerDock>("DockMarkers")->Table(); }
  QTemporaryDir tmp;
};

TEST_F(SessionWiringTest, AMarkerAndTheDecoderRowsComeBackInAFreshWindow) {
  TFrmMain& w = OpenShown();
  CaptureState& st = w.Form().St;
  zorvane::sim::scenario::Fill(2'800'000, 20, test::Samples(st).data(), test::Samples(st).size());
  test::SetCapturePeriod(st, SamplePeriodIndex("20ns"));
  w.Sync();
  Pump();
  AnnotationLayer* layer = Layer();
  ASSERT_TRUE(layer->AddDecoder(ParseChoice("builtin uart 0 115200 0 8")));
  ASSERT_TRUE(layer->AddDecoder(ParseChoice("builtin i2c 1 2")));
  const AnnotationStore::Entry& i2c = layer->Store().Entries().at(1);
  ASSERT_TRUE(i2c.Run);
  layer->SetRowHidden(i2c.Id, 0, true);

  // The marker at the moving cursor (key M's entry), renamed and noted in the dock.
  w.Form().PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 150000);
  Menu("解码", "在光标处添加标记");
  QTableWidget* table = MarkerTable();
  ASSERT_EQ(table->rowCount(), 1);
  table->item(0, 0)->setText("起点");
  table->item(0, 3)->setText("第一帧\n之前");
  Pump();
  // Its colour through the colour dialog; a second marker and both selected: their distance.
  table->selectRow(0);
  prompter.ColorAnswers.push_back(RGB(10, 20, 30));
  Find<QPushButton>("BtnMarkerColor")->click();
  w.Form().PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 150050);
  Menu("解码", "在光标处添加标记");
  ASSERT_EQ(table->rowCount(), 2);
  table->selectAll();
  EXPECT_EQ(Find<MarkerDock>("DockMarkers")->DistanceLabel()->text().toStdString(), "起点 → M2: 1000ns (50)");
  table->clearSelection();
  Find<QPushButton>("BtnMarkerDelete")->click();  // nothing selected: nothing goes
  table->selectRow(1);
  Find<QPushButton>("BtnMarkerDelete")->click();
  Pump();
  ASSERT_EQ(table->rowCount(), 1);
  GotoPosition(w.Form(), 150000);
  w.Sync();
  const ViewState view = w.Form().View;
  const SamplePos c1 = w.Form().PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  w.Form().PlotLogic.SetMarker(PlotModel::kMoveCursorLine, 151000);

  const std::string path = tmp.filePath("work.zvs").toStdString();
  prompter.SaveAnswers.push_back(path);
  Menu("文件", "保存会话…");
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();

  // A fresh window remembering nothing.
  CloseWindow();
  QSettings().clear();
  TFrmMain& again = OpenShown();
  ASSERT_TRUE(Layer()->Store().Entries().empty());
  prompter.OpenAnswers.push_back(path);
  Menu("文件", "打开会话…");
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  Pump();

  const auto& entries = Layer()->Store().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Title, "RS232 (通道1, 115200)");
  ASSERT_TRUE(entries[1].Run);
  EXPECT_GT(entries[1].Run->Count(0), 0u);
  EXPECT_TRUE(Layer()->Store().RowHidden(entries[1].Id, 0));
  EXPECT_FALSE(Layer()->Store().RowHidden(entries[0].Id, 0));
  ASSERT_EQ(again.Form().Marks.All().size(), 1u);
  const Marker& m = again.Form().Marks.All()[0];
  EXPECT_EQ(m.Name, "起点");
  EXPECT_EQ(m.Note, "第一帧\n之前");
  EXPECT_EQ(m.Pos, 150000u);
  EXPECT_EQ(m.Color, RGB(10, 20, 30));
  EXPECT_EQ(MarkerTable()->rowCount(), 1);
  EXPECT_EQ(MarkerTable()->item(0, 0)->text(), "起点");
  EXPECT_EQ(again.Form().View.ViewStart, view.ViewStart);
  EXPECT_EQ(again.Form().View.ViewEnd, view.ViewEnd);
  EXPECT_EQ(again.Form().PlotLogic.MarkerPos(PlotModel::kCursor1Line), c1);
  EXPECT_EQ(again.Form().PlotLogic.Marks.size(), 1u);  // drawn on the plot
  EXPECT_EQ(again.Form().PlotLogic.MarkerPos(PlotModel::kMoveCursorLine), 151000u);
  EXPECT_TRUE(Find<MarkerDock>("DockMarkers")->isVisible());

  // A damaged session: the error names it, the open work stays.
  const std::string bad = tmp.filePath("bad.zvs").toStdString();
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  bytes.resize(bytes.size() / 3);
  WriteFileAtomically(bad, bytes);
  prompter.OpenAnswers.push_back(bad);
  Menu("文件", "打开会话…");
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_NE(prompter.Errors[0].find("bad.zvs"), std::string::npos) << prompter.Errors[0];
  EXPECT_EQ(Layer()->Store().Entries().size(), 2u);
  EXPECT_EQ(again.Form().Marks.All().size(), 1u);
}

}  // namespace
}  // namespace zv
