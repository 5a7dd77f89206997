// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Stacks of sigrok's decoders as a user builds and takes them apart: what
// picking decoders in "添加到波形…" one after the other (by the list or its
// arrow keys, with a search between) leaves in the dialog and adds, and what
// removing one decoder of a stack from the pane's context menu leaves; the
// channel boxes on the capture's names; the dialog on a small screen and
// its Tab order.
#ifdef ZORVANE_HAS_SIGROKDECODE
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "gui/layer_fixture.h"

namespace zv {
namespace {

const std::string kSpiFlash =
    std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr";

class DecoderStackTest : public guitest::LayerWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithLayer());
    prompter.OpenAnswers.push_back(kSpiFlash);
    w->findChild<QAction*>("MenuImport")->trigger();
    Pump();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->Sigrok()->Decoders() != nullptr; }, 10000));
  }
  AddDecoderDialog* OpenDialog() {
    layer->OpenAddDialog();
    Pump();
    auto* dlg = w->findChild<AddDecoderDialog*>("DlgAddDecoder");
    EXPECT_NE(dlg, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return List(dlg)->findData("spi") >= 0; }, 10000));
    return dlg;
  }
  static QComboBox* List(AddDecoderDialog* dlg) { return dlg->findChild<QComboBox*>("CmbDecoder"); }
  // The stack the dialog holds, bottom first.
  static std::vector<std::string> Stack(AddDecoderDialog* dlg) {
    std::vector<std::string> ids;
    for (const StackedDecoder& d : dlg->Setup().Stack) ids.push_back(d.Id);
    return ids;
  }
  void WaitForRuns() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layer->Busy(); }, 20000));
    Pump();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const auto& e : layer->Store().Entries()) t.push_back(e.Title);
    return t;
  }
};

// One step of a user in the dialog.
struct Step {
  enum { Pick, Search, Down, Up, StackOn, Unstack } What;
  const char* Arg = "";
};

TEST_F(DecoderStackTest, PickingADecoderReplacesTheStackWithItAndWhatItNeeds) {
  using S = Step;
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Stack;
  };
  const std::vector<Case> cases = {
      {"stacked, then its bottom", {{S::Pick, "sdcard_spi"}, {S::Pick, "spi"}}, {"spi"}},
      {"a stacked one comes on its input", {{S::Pick, "sdcard_spi"}}, {"spi", "sdcard_spi"}},
      {"one stacked by hand, then another",
       {{S::Pick, "spi"}, {S::StackOn, "spiflash"}, {S::Pick, "sdcard_spi"}},
       {"spi", "sdcard_spi"}},
      {"stacked by hand and kept", {{S::Pick, "spi"}, {S::StackOn, "spiflash"}}, {"spi", "spiflash"}},
      {"stacked and unstacked", {{S::Pick, "spi"}, {S::StackOn, "spiflash"}, {S::Unstack}}, {"spi"}},
      {"the search refilling the list keeps it", {{S::Pick, "sdcard_spi"}, {S::Search, "sd"}}, {"spi", "sdcard_spi"}},
      {"arrow keys over a stacked one",
       {{S::Search, "spi"}, {S::Pick, "sdcard_spi"}, {S::Down}, {S::Up}, {S::Pick, "spi"}},
       {"spi"}},
      {"over a built-in one and back", {{S::Pick, "sdcard_spi"}, {S::Pick, "RS232"}, {S::Pick, "spi"}}, {"spi"}},
  };
  for (const Case& c : cases) {
    AddDecoderDialog* dlg = OpenDialog();
    for (const Step& s : c.Steps) {
      switch (s.What) {
        case S::Pick: ASSERT_TRUE(dlg->Choose(s.Arg)) << c.Name << ": " << s.Arg; break;
        case S::Search: dlg->findChild<QLineEdit*>("EdtSearch")->setText(s.Arg); break;
        case S::Down: QTest::keyClick(List(dlg), Qt::Key_Down); break;
        case S::Up: QTest::keyClick(List(dlg), Qt::Key_Up); break;
        case S::StackOn: {
          auto* choice = dlg->findChild<QComboBox*>("CmbStack");
          choice->setCurrentIndex(choice->findData(QString(s.Arg)));
          dlg->findChild<QPushButton*>("BtnStack")->click();
          break;
        }
        case S::Unstack: dlg->findChild<QPushButton*>("BtnUnstack")->click(); break;
      }
    }
    EXPECT_EQ(Stack(dlg), c.Stack) << c.Name;
    // The boxes on the page are those of the stack and no others.
    int groups = 0;
    for (const QGroupBox* g : dlg->findChildren<QGroupBox*>())
      groups += g->objectName().startsWith("GrpDecoder_") ? 1 : 0;
    EXPECT_EQ(groups, int(c.Stack.size())) << c.Name;
    dlg->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // What 确定 adds and remembers after the walk of the user.
  AddDecoderDialog* dlg = OpenDialog();
  dlg->findChild<QLineEdit*>("EdtSearch")->setText("spi");
  ASSERT_TRUE(dlg->Choose("sdcard_spi"));
  ASSERT_TRUE(dlg->Choose("spi"));
  dlg->findChild<QPushButton*>("BtnOk")->click();
  WaitForRuns();
  EXPECT_EQ(Titles(), std::vector<std::string>{"spi (clk 2, miso 4, mosi 3, cs 1)"});
  EXPECT_EQ(QSettings().value(AnnotationLayer::kSettingsKey).toStringList(),
            QStringList{"sigrok spi:c.clk=2:c.miso=4:c.mosi=3:c.cs=1"});
}

TEST_F(DecoderStackTest, CancellingWhileTheFirstRunGoesAddsNothing) {
  QPointer<AddDecoderDialog> dlg = OpenDialog();
  ASSERT_TRUE(dlg->Choose("spiflash"));
  dlg->findChild<QPushButton*>("BtnOk")->click();
  EXPECT_FALSE(dlg->findChild<QPushButton*>("BtnOk")->isEnabled());  // waiting for the run
  EXPECT_TRUE(dlg->findChild<QPushButton*>("BtnCancel")->isEnabled());
  dlg->findChild<QPushButton*>("BtnCancel")->click();
  WaitForRuns();
  EXPECT_TRUE(layer->Store().Entries().empty());
  EXPECT_TRUE(QSettings().value(AnnotationLayer::kSettingsKey).toStringList().isEmpty());
  EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(DecoderStackTest, ChannelBoxesShowTheCapturesNamesAndStartOnTheChannelOfTheirName) {
  // The session names its channels CS, CLK, MOSI, MISO (1..4).
  struct Case {
    const char* Decoder;
    std::vector<std::pair<const char*, const char*>> Boxes;  // box -> its text
  };
  const std::vector<Case> cases = {
      {"spi",
       {{"Chn_clk", "Channel 2 (CLK)"},
        {"Chn_mosi", "Channel 3 (MOSI)"},
        {"Chn_miso", "Channel 4 (MISO)"},
        {"Chn_cs", "Channel 1 (CS)"}}},
      {"SPI",
       {{"CmbChnCs", "Channel 1 (CS)"},
        {"CmbChnSck", "Channel 2 (CLK)"},
        {"CmbChnMosi", "Channel 3 (MOSI)"},
        {"CmbChnMiso", "Channel 4 (MISO)"}}},
      // Names it does not have: the first channels, optional ones empty.
      {"i2c", {{"Chn_scl", "Channel 1 (CS)"}, {"Chn_sda", "Channel 2 (CLK)"}}},
      {"uart", {{"Chn_rx", "（无）"}, {"Chn_tx", "（无）"}}},
  };
  for (const Case& c : cases) {
    AddDecoderDialog* dlg = OpenDialog();
    ASSERT_TRUE(dlg->Choose(c.Decoder));
    for (auto [name, text] : c.Boxes) {
      auto* box = dlg->findChild<QComboBox*>(name);
      ASSERT_NE(box, nullptr) << name;
      EXPECT_EQ(box->currentText().toStdString(), text) << c.Decoder << " " << name;
    }
    dlg->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DecoderStackTest, RemovingAStackedDecoderLeavesWhatItWasStackedOn) {
  struct Case {
    size_t Level;  // the row of the decoder whose context menu removes it
    const char* Entry;
    std::vector<std::string> Left;
    const char* Remembered;  // nullptr: nothing
  };
  const Case cases[] = {
      {1,
       "移除解码器“spiflash (叠加于 spi)”",
       {"spi (clk 2, mosi 3, miso 4, cs 1)"},
       "sigrok spi:c.clk=2:c.mosi=3:c.miso=4:c.cs=1"},
      {0, "移除解码器“spi (clk 2, mosi 3, miso 4, cs 1)”（连同叠加于其上的1个解码器）", {}, nullptr},
  };
  for (const Case& c : cases) {
    DecoderChoice spiflash;
    spiflash.Stack = {{"spi", {{"clk", 2}, {"mosi", 3}, {"miso", 4}, {"cs", 1}}, {}}, {"spiflash", {}, {}}};
    layer->AddDecoder(spiflash);
    WaitForRuns();
    ASSERT_EQ(layer->Store().Entries().size(), 2u);
    const auto spiRun = layer->Store().Entries()[0].Run;
    ASSERT_NE(spiRun, nullptr);
    // The table filtered to spi, as a user reading its lines would have it.
    auto* filter = layer->Table()->findChild<QComboBox*>("CmbTableDecoder");
    filter->setCurrentIndex(filter->findText("spi (clk 2, mosi 3, miso 4, cs 1)"));
    const size_t spiLines = layer->Table()->Table().Size();

    // The first shown row of the decoder at c.Level.
    DecoderPane* pane = layer->Pane();
    const AnnotationStore::RunId id = layer->Store().Entries()[c.Level].Id;
    int y = -1;
    const auto rows = pane->Rows();
    for (size_t r = 0; r < rows.size() && y < 0; ++r)
      if (rows[r].Id == id) y = int(r) * DecoderPane::kRowHeight + 5;
    ASSERT_GE(y, 0);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(pane->DataLeft() + 5, y), pane->mapToGlobal(QPoint(5, y)));
    QCoreApplication::sendEvent(pane, &e);
    auto* menu = w->findChild<QMenu*>("MnuDecoderPane");
    ASSERT_NE(menu, nullptr);
    menu->setObjectName("");
    QAction* remove = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith("移除解码器")) remove = a;
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text().toStdString(), c.Entry);
    remove->trigger();
    menu->close();
    Pump();

    EXPECT_EQ(Titles(), c.Left) << c.Entry;
    const QStringList remembered = QSettings().value(AnnotationLayer::kSettingsKey).toStringList();
    EXPECT_EQ(remembered, c.Remembered ? QStringList{c.Remembered} : QStringList{}) << c.Entry;
    if (!c.Left.empty()) {
      // spi keeps its annotations and its place in the table's filter.
      EXPECT_EQ(layer->Store().Entries()[0].Run, spiRun);
      EXPECT_EQ(filter->currentText().toStdString(), c.Left[0]);
      EXPECT_EQ(layer->Table()->Table().Size(), spiLines);
      // A new capture decodes the stack that is left.
      prompter.OpenAnswers.push_back(kSpiFlash);
      w->findChild<QAction*>("MenuImport")->trigger();
      WaitForRuns();
      EXPECT_EQ(Titles(), c.Left);
      ASSERT_NE(layer->Store().Entries()[0].Run, nullptr);
      EXPECT_EQ(layer->Store().Entries()[0].Run->TotalCount(), spiRun->TotalCount());
      layer->RemoveDecoder(layer->Store().Entries()[0].Id);
    }
    EXPECT_TRUE(layer->Store().Entries().empty());
  }
  EXPECT_TRUE(prompter.Messages.empty()) << prompter.Messages.front();
}

TEST_F(DecoderStackTest, TheDialogFitsItsScreenItsOptionsScrollAndTabFollowsTheScreen) {
  AddDecoderDialog* dlg = OpenDialog();
  ASSERT_TRUE(dlg->Choose("modbus"));  // on uart: two decoders' options
  Pump();
  ASSERT_NE(dlg->findChild<QGroupBox*>("GrpDecoder_modbus"), nullptr);
  const QRect screen = dlg->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(dlg->frameGeometry())) << dlg->frameGeometry().height() << " in " << screen.height();
  auto* scroll = dlg->findChild<QScrollArea*>("ScrOptions");
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(dlg->height(), 600);  // grown to show the options, as far as the screen lets it
  // Made smaller than its options: they scroll, the buttons stay in sight.
  dlg->resize(dlg->width(), 400);
  Pump();
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_TRUE(dlg->findChild<QPushButton*>("BtnOk")->isVisible());

  // Tab from the search box: the list, every box of the stack top to
  // bottom, the stacking row, then 确定 and 取消.
  std::vector<std::string> order;
  QWidget* at = dlg->findChild<QLineEdit*>("EdtSearch");
  for (int guard = 0; guard < 200 && (order.empty() || at->objectName() != "EdtSearch"); ++guard) {
    if (at->isVisibleTo(dlg) && (at->focusPolicy() & Qt::TabFocus) && at->window() == dlg)
      order.push_back(at->objectName().toStdString());
    at = at->nextInFocusChain();
  }
  auto pos = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  ASSERT_EQ(order.front(), "EdtSearch");
  EXPECT_EQ(order[1], "CmbDecoder");
  EXPECT_EQ(order[2], "Chn_rx");
  EXPECT_LT(pos("Chn_tx"), pos("Opt_baudrate"));
  EXPECT_LT(pos("Opt_baudrate"), pos("BtnStack"));
  EXPECT_LT(pos("CmbStack"), pos("BtnStack"));
  EXPECT_LT(pos("BtnUnstack"), pos("BtnOk"));
  EXPECT_EQ(order[order.size() - 2], "BtnOk");
  EXPECT_EQ(order.back(), "BtnCancel");
  // Every option of both decoders lies between the list and the stacking row.
  for (const QWidget* w : dlg->findChildren<QWidget*>()) {
    if (!w->objectName().startsWith("Opt_")) continue;
    EXPECT_GT(pos(w->objectName().toStdString()), pos("CmbDecoder")) << w->objectName().toStdString();
    EXPECT_LT(pos(w->objectName().toStdString()), pos("CmbStack")) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace zv
#endif
