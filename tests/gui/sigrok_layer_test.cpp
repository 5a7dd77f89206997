// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigrok's decoders in the window: a stack picked in "添加到波形…" over a
// real session file opened through the window's import, its rows and table
// lines against what zorvane-cli's "decode pd" prints for the same stack;
// refused setups; a capture arriving while a run goes; setups remembered
// across a restart.
#ifdef ZORVANE_HAS_SIGROKDECODE
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <sstream>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "decoders/annotation_table.h"
#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/sigrok/qt/sigrok_runner.h"
#include "files/sigrok_session.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv {
namespace {

const std::string kCaptures = std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/";
const std::string kSpiFlash = kCaptures + "spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr";
const std::string kEeprom = kCaptures + "i2c_cat24c256_eeprom/glasgow-firmware-flash.sr";

// A run as "decode pd" prints it: first, last, row, class, longest text.
std::string Printed(const AnnotationRun& run) {
  std::ostringstream out;
  for (const AnnotationKey& k : InTimeOrder(run)) {
    const AnnotationRef a = run.At(k.Row, k.Index);
    std::string text(run.LongestText(a.Texts));
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    out << a.First << '\t' << a.Last << '\t' << run.Row(a.Row).Id << '\t' << run.Class(a.Class).Id << '\t' << text
        << '\n';
  }
  return out.str();
}

class SigrokLayerTest : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  void Start() {
    w = &Open();
    w->show();
    Pump();
    layer = w->findChild<AnnotationLayer*>("AnnotationLayer");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->Sigrok(), nullptr);
  }
  void Import(const std::string& path) {
    prompter.OpenAnswers.push_back(path);
    w->findChild<QAction*>("MenuImport")->trigger();
    Pump();
    ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  }
  // The dialog, once sigrok's decoders are listed in it.
  AddDecoderDialog* OpenDialog() {
    for (QAction* a : TopMenu("解码")->actions())
      if (a->text() == "添加到波形…") a->trigger();
    Pump();
    auto* dlg = w->findChild<AddDecoderDialog*>("DlgAddDecoder");
    EXPECT_NE(dlg, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->findChild<QComboBox*>("CmbDecoder")->findData("spi") >= 0; }, 10000));
    return dlg;
  }
  static void SetChannel(AddDecoderDialog* dlg, const char* id, int channel) {
    auto* box = dlg->findChild<QComboBox*>(QString("Chn_") + id);
    ASSERT_NE(box, nullptr) << id;
    box->setCurrentIndex(box->findData(channel));
  }
  static void SetOption(AddDecoderDialog* dlg, const char* id, const QString& value) {
    QWidget* box = dlg->findChild<QWidget*>(QString("Opt_") + id);
    ASSERT_NE(box, nullptr) << id;
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setCurrentIndex(combo->findText(value));
    else static_cast<QLineEdit*>(box)->setText(value);
  }
  static void Stack(AddDecoderDialog* dlg, const char* id) {
    auto* choice = dlg->findChild<QComboBox*>("CmbStack");
    choice->setCurrentIndex(choice->findData(QString(id)));
    ASSERT_GE(choice->currentIndex(), 0) << id;
    dlg->findChild<QPushButton*>("BtnStack")->click();
  }
  // spi on channels 1..4 as the session names them, spiflash on it.
  void AddSpiFlash() {
    AddDecoderDialog* dlg = OpenDialog();
    ASSERT_TRUE(dlg->Choose("spi"));
    SetChannel(dlg, "cs", 1);
    SetChannel(dlg, "clk", 2);
    SetChannel(dlg, "mosi", 3);
    SetChannel(dlg, "miso", 4);
    Stack(dlg, "spiflash");
    dlg->findChild<QPushButton*>("BtnOk")->click();
  }
  void WaitForRuns() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layer->Busy(); }, 20000));
    Pump();
  }
  std::string Cli(const std::string& file, const std::string& spec, const std::string& shown) {
    const test::CommandResult r =
        test::RunCommand(std::string(ZORVANE_CLI) + " decode pd '" + file + "' -P " + spec + " -A " + shown);
    EXPECT_EQ(r.Status, 0) << spec;
    return r.Out;
  }
  const AnnotationRun& RunAt(size_t i) { return *layer->Store().Entries().at(i).Run; }

  TFrmMain* w = nullptr;
  AnnotationLayer* layer = nullptr;
};

TEST_F(SigrokLayerTest, SpiflashOnSpiShowsWhatDecodePdPrintsInRowsAndTable) {
  Import(kSpiFlash);
  AddSpiFlash();
  // Queued to the worker: the window is not waiting, the busy bar shows.
  EXPECT_TRUE(layer->Busy());
  EXPECT_TRUE(w->findChild<QProgressBar*>("PrgDecode")->isVisible());
  // A busy bar draws no text: what runs is said beside it.
  auto* running = w->findChild<QLabel*>("LblDecode");
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->isVisible());
  EXPECT_EQ(running->text(), "解码中：spi, spiflash");
  WaitForRuns();
  EXPECT_FALSE(w->findChild<QProgressBar*>("PrgDecode")->isVisible());
  EXPECT_FALSE(running->isVisible());
  EXPECT_TRUE(prompter.Messages.empty()) << prompter.Messages.front();
  ASSERT_EQ(layer->Store().Entries().size(), 2u);
  EXPECT_EQ(layer->Store().Entries()[0].Title, "spi (clk 2, miso 4, mosi 3, cs 1)");
  EXPECT_EQ(layer->Store().Entries()[1].Title, "spiflash (叠加于 spi)");
  const std::string spec = "spi:cs=1:clk=2:mosi=3:miso=4,spiflash";
  const std::string spi = Cli(kSpiFlash, spec, "spi"), flash = Cli(kSpiFlash, spec, "spiflash");
  ASSERT_NE(flash.find("Read status register"), std::string::npos);
  EXPECT_EQ(Printed(RunAt(0)), spi);
  EXPECT_EQ(Printed(RunAt(1)), flash);

  // The table lists both runs in time order; the spiflash lines are the
  // printed ones, and its search finds a command.
  const AnnotationTable& table = layer->Table()->Table();
  EXPECT_EQ(table.Size(), RunAt(0).TotalCount() + RunAt(1).TotalCount());
  std::string fromTable;
  for (size_t i = 0; i < table.Size(); ++i) {
    if (table.RunIdOf(i) != layer->Store().Entries()[1].Id) continue;
    const AnnotationRef a = table.Ref(i);
    fromTable += table.Cell(i, AnnotationTable::kSample, 100) + " " + table.Cell(i, AnnotationTable::kText, 100) + "\n";
    EXPECT_EQ(table.Cell(i, AnnotationTable::kSample, 100), std::to_string(a.First));
  }
  EXPECT_NE(fromTable.find("149 Command: Read status register (RDSR)"), std::string::npos) << fromTable;
  layer->Table()->findChild<QLineEdit*>("EdtTableSearch")->setText("Chip erase");
  layer->Table()->FindNext(true);
  Pump();
  EXPECT_TRUE(prompter.Messages.empty());
  const int line = layer->Table()->View()->currentIndex().row();
  ASSERT_GE(line, 0);
  EXPECT_EQ(table.Cell(size_t(line), AnnotationTable::kText, 100), "Command: Chip erase (CE)");
  EXPECT_EQ(w->Form().View.Cursor1Pos, 669u);
}

TEST_F(SigrokLayerTest, Eeprom24xxOnI2cPickedByItsNameShowsWhatDecodePdPrints) {
  Import(kEeprom);
  AddDecoderDialog* dlg = OpenDialog();
  // Searching finds it by its description; picking a stacked decoder puts
  // it on the decoder giving its input.
  dlg->findChild<QLineEdit*>("EdtSearch")->setText("eeprom");
  EXPECT_GE(dlg->findChild<QComboBox*>("CmbDecoder")->findData("eeprom24xx"), 0);
  EXPECT_LT(dlg->findChild<QComboBox*>("CmbDecoder")->findData("spi"), 0);
  ASSERT_TRUE(dlg->Choose("eeprom24xx"));
  EXPECT_NE(dlg->findChild<QGroupBox*>("GrpDecoder_i2c"), nullptr);
  EXPECT_TRUE(dlg->findChild<QLabel*>("LblDescription")->text().contains("EEPROM", Qt::CaseInsensitive));
  SetChannel(dlg, "scl", 1);
  SetChannel(dlg, "sda", 2);
  SetOption(dlg, "chip", "onsemi_cat24c256");
  dlg->findChild<QPushButton*>("BtnOk")->click();
  WaitForRuns();
  ASSERT_EQ(layer->Store().Entries().size(), 2u);
  const std::string out = Cli(kEeprom, "i2c:scl=1:sda=2,eeprom24xx:chip=onsemi_cat24c256", "eeprom24xx");
  ASSERT_NE(out.find("Control code bits: 1010"), std::string::npos);
  EXPECT_EQ(Printed(RunAt(1)), out);
}

TEST_F(SigrokLayerTest, AHiddenRowIsLeftOutOfTheNextRunAndDecodedAgainWhenShown) {
  Import(kSpiFlash);
  AddSpiFlash();
  WaitForRuns();
  const AnnotationStore::RunId spi = layer->Store().Entries().at(0).Id;
  std::vector<size_t> counts;
  for (size_t r = 0; r < RunAt(0).RowCount(); ++r) counts.push_back(RunAt(0).Count(r));
  const size_t row =
      size_t(std::find_if(counts.begin(), counts.end(), [](size_t n) { return n > 0; }) - counts.begin());
  ASSERT_LT(row, counts.size());
  const size_t flash = RunAt(1).TotalCount();
  // Hidden: the next run leaves its annotations out, the rest as before.
  layer->SetRowHidden(spi, uint16_t(row), true);
  EXPECT_FALSE(layer->Busy());  // hiding needs no decode
  layer->Rerun();
  WaitForRuns();
  for (size_t r = 0; r < counts.size(); ++r) EXPECT_EQ(RunAt(0).Count(r), r == row ? 0 : counts[r]) << r;
  EXPECT_EQ(RunAt(1).TotalCount(), flash);
  // Shown again: decoded again, the row back as it was.
  layer->SetRowHidden(spi, uint16_t(row), false);
  EXPECT_TRUE(layer->Busy());
  WaitForRuns();
  for (size_t r = 0; r < counts.size(); ++r) EXPECT_EQ(RunAt(0).Count(r), counts[r]) << r;
  EXPECT_EQ(RunAt(1).TotalCount(), flash);
}

TEST_F(SigrokLayerTest, RefusedSetupsShowTheEnginesMessageAndAddNothing) {
  Import(kSpiFlash);
  struct Case {
    const char* Decoder;
    std::function<void(AddDecoderDialog*)> Fill;
    const char* Message;
  };
  const std::vector<Case> cases = {
      {"spi", [](AddDecoderDialog* d) { SetChannel(d, "clk", 2), SetChannel(d, "mosi", 2); },
       "spi：通道2同时分配给了“clk”和“mosi”"},
      {"uart", [](AddDecoderDialog* d) { SetOption(d, "baudrate", "fast"); }, "uart：选项“baudrate”的值“fast”不是整数"},
      {"spi",
       [](AddDecoderDialog* d) {
         SetChannel(d, "mosi", 3);
         SetOption(d, "wordsize", "0");
       },
       "spi：解码失败：ValueError"},
      {"uart", [](AddDecoderDialog* d) { SetOption(d, "baudrate", "0"); }, "uart：解码失败：ZeroDivisionError"},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    QPointer<AddDecoderDialog> dlg = OpenDialog();
    ASSERT_TRUE(dlg->Choose(c.Decoder));
    c.Fill(dlg);
    const std::string entered = ChoiceText(dlg->Setup());
    dlg->findChild<QPushButton*>("BtnOk")->click();
    WaitForRuns();
    ASSERT_EQ(prompter.Messages.size(), 1u) << c.Message;
    EXPECT_NE(prompter.Messages[0].find(c.Message), std::string::npos) << prompter.Messages[0];
    EXPECT_TRUE(layer->Store().Entries().empty()) << c.Message;
    // The dialog stays as it was, whether the setup was refused at once or
    // by its first run, for the user to mend the value.
    ASSERT_TRUE(dlg && dlg->isVisible()) << c.Message;
    EXPECT_TRUE(dlg->findChild<QPushButton*>("BtnOk")->isEnabled());
    EXPECT_EQ(ChoiceText(dlg->Setup()), entered);
    dlg->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dlg.isNull());
  }
  EXPECT_TRUE(QSettings().value(AnnotationLayer::kSettingsKey).toStringList().isEmpty());
}

TEST_F(SigrokLayerTest, UartNeedsTheSampleRateAndIsRefusedOnTheExternalClock) {
  CaptureState& st = w->Form().St;
  st.AddrEnd = 4095;
  test::SetCapturePeriod(st, SamplePeriodIndex(std::string(kTextExternalRising)));
  ASSERT_GE(test::CapturePeriodIndex(st), 0);
  ++st.CaptureSerial;
  w->Sync();
  Pump();
  AddDecoderDialog* dlg = OpenDialog();
  ASSERT_TRUE(dlg->Choose("uart"));
  dlg->findChild<QPushButton*>("BtnOk")->click();
  WaitForRuns();
  ASSERT_EQ(prompter.Messages.size(), 1u);
  EXPECT_NE(prompter.Messages[0].find("uart：需要采样率，而此数据以外部时钟采集"), std::string::npos)
      << prompter.Messages[0];
  EXPECT_TRUE(layer->Store().Entries().empty());
  dlg->reject();

  // One added on a timed capture waits through an external-clock one with
  // a note in the pane, no message, and decodes again with the next timed one.
  prompter.Clear();
  Import(kSpiFlash);
  DecoderChoice uart;
  uart.Stack = {{"uart", {{"rx", 3}}, {{"baudrate", "1000000"}}}};
  layer->AddDecoder(uart);
  WaitForRuns();
  ASSERT_EQ(layer->Store().Entries().size(), 1u);
  ASSERT_NE(layer->Store().Entries()[0].Run, nullptr);
  test::SetCapturePeriod(st, SamplePeriodIndex(std::string(kTextExternalRising)));
  ++st.CaptureSerial;
  w->Sync();
  WaitForRuns();
  EXPECT_TRUE(prompter.Messages.empty()) << prompter.Messages.front();
  EXPECT_EQ(layer->Store().Entries()[0].Run, nullptr);
  EXPECT_EQ(layer->Store().Entries()[0].Note, kTextNeedsTimeBaseNote);
  EXPECT_EQ(layer->Pane()->Rows().size(), 1u);
  Import(kSpiFlash);
  WaitForRuns();
  EXPECT_NE(layer->Store().Entries()[0].Run, nullptr);
  EXPECT_TRUE(layer->Store().Entries()[0].Note.empty());
}

TEST_F(SigrokLayerTest, ACaptureArrivingWhileARunGoesReplacesItsResult) {
  Import(kSpiFlash);
  AddSpiFlash();
  ASSERT_TRUE(layer->Busy());
  // A quiet capture before the run over the session came back: only its
  // (empty) result may be drawn.
  CaptureState& st = w->Form().St;
  std::fill(test::Samples(st).begin(), test::Samples(st).end(), uint16_t(0xFFFF));
  ++st.CaptureSerial;
  w->Sync();
  WaitForRuns();
  ASSERT_EQ(layer->Store().Entries().size(), 2u);
  ASSERT_NE(layer->Store().Entries()[0].Run, nullptr);
  EXPECT_EQ(RunAt(0).TotalCount(), 0u);
  EXPECT_EQ(RunAt(1).TotalCount(), 0u);
  EXPECT_EQ(layer->Table()->Table().Size(), 0u);
  // The session again: its annotations come back.
  Import(kSpiFlash);
  WaitForRuns();
  EXPECT_GT(RunAt(1).TotalCount(), 0u);
}

TEST_F(SigrokLayerTest, AWindowClosedWhileARunGoesTakesNoResultBack) {
  Import(kSpiFlash);
  AddSpiFlash();
  ASSERT_TRUE(layer->Busy());
  CloseWindow();
  // The worker finishes or drops the run; nothing reaches the window gone.
  QTest::qWait(1500);
  auto r = sigrok::Engine::Shared().Start(sigrok::RunRequest{
      {{"spi", {{"clk", 1}, {"mosi", 2}}, {}}}, test::SharedWords(std::vector<uint16_t>(64)), 1000000});
  EXPECT_EQ(r.get().State, sigrok::RunResult::Status::Done);
}

TEST_F(SigrokLayerTest, SetupsAreRememberedAcrossARestartAndComeBackWithTheNextCapture) {
  // The suite's settings live in its own configuration folder.
  ASSERT_TRUE(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")))
      << QSettings().fileName().toStdString();
  Import(kSpiFlash);
  AddSpiFlash();
  WaitForRuns();
  BuiltinDecoder i2c;
  i2c.What = BuiltinDecoder::Kind::I2c;
  i2c.I2c = {1, 0};
  layer->AddDecoder(i2c);
  const std::string flash = Printed(RunAt(1));
  CloseWindow();
  Start();
  ASSERT_EQ(layer->Store().Entries().size(), 3u);
  EXPECT_EQ(layer->Store().Entries()[1].Title, "spiflash (叠加于 spi)");
  EXPECT_EQ(layer->Store().Entries()[2].Title, "I2C (SCL 2, SDA 1)");
  for (const auto& e : layer->Store().Entries()) EXPECT_EQ(e.Run, nullptr);
  Import(kSpiFlash);
  WaitForRuns();
  ASSERT_NE(layer->Store().Entries()[1].Run, nullptr);
  EXPECT_EQ(Printed(RunAt(1)), flash);
  EXPECT_NE(layer->Store().Entries()[2].Run, nullptr);
  // Removing the bottom decoder of the stack removes the stack and forgets it.
  layer->RemoveDecoder(layer->Store().Entries()[0].Id);
  layer->RemoveDecoder(layer->Store().Entries().back().Id);
  EXPECT_TRUE(layer->Store().Entries().empty());
  EXPECT_TRUE(QSettings().value(AnnotationLayer::kSettingsKey).toStringList().isEmpty());
}

// A channel's state before the first sample, chosen beside its channel box:
// an I2C START under way at sample 0 is decoded as "decode pd" decodes it
// with initial_pins, and the choice is remembered with the setup.
TEST_F(SigrokLayerTest, AnInitialPinStateChosenInTheDialogIsDecodedAndRemembered) {
  CaptureState st;
  std::vector<uint16_t> w;
  auto put = [&](int scl, int sda, int n) { w.insert(w.end(), size_t(n), uint16_t(scl | sda << 1)); };
  put(1, 0, 10);  // SDA already low, SCL high
  for (int k = 8; k >= 0; --k) {
    const int b = ((0xA0 << 1) >> k) & 1;
    put(0, b, 5), put(1, b, 10), put(0, b, 5);
  }
  put(0, 0, 5), put(1, 0, 10), put(1, 1, 20);
  st.AddrEnd = w.size() - 1;
  std::copy(w.begin(), w.end(), test::Samples(st).begin());
  test::TempDir dir;
  const std::string sr = dir.File("start.sr");
  WriteFileAtomically(sr, WriteSigrokSession(st, SampleRate::OfHz(100000)));
  Import(sr);
  AddDecoderDialog* dlg = OpenDialog();
  ASSERT_TRUE(dlg->Choose("i2c"));
  SetChannel(dlg, "scl", 1);
  SetChannel(dlg, "sda", 2);
  auto* pin = dlg->findChild<QComboBox*>("Pin_sda");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->currentText(), "初始=首采样");
  pin->setCurrentIndex(pin->findText("初始=1"));
  dlg->findChild<QPushButton*>("BtnOk")->click();
  WaitForRuns();
  ASSERT_EQ(layer->Store().Entries().size(), 1u);
  const std::string out = Cli(sr, "i2c:scl=1:sda=2:initial_pins=sda=1", "i2c");
  EXPECT_EQ(out.rfind("0\t", 0), 0u) << out;  // the START at sample 0
  EXPECT_EQ(Printed(RunAt(0)), out);
  EXPECT_NE(Cli(sr, "i2c:scl=1:sda=2", "i2c"), out);
  const QStringList saved = QSettings().value(AnnotationLayer::kSettingsKey).toStringList();
  ASSERT_EQ(saved.size(), 1);
  EXPECT_TRUE(saved[0].contains(":p.sda=1")) << saved[0].toStdString();
}

// A settings file must not make the window run a command: a remembered
// arm_itm set-up that would run objdump asks first; refused, it is kept
// without those options.
TEST_F(SigrokLayerTest, ARememberedSetupThatRunsAProgramAsksBeforeItRuns) {
  CloseWindow();
  const QString plain = "sigrok uart:c.rx=1,arm_itm";
  const QString runs = "sigrok uart:c.rx=1,arm_itm:o.objdump=/bin/touch:o.elffile=/tmp/zv-pwned:o.objdump_opts=-a";
  for (const bool yes : {true, false}) {
    QSettings().setValue(AnnotationLayer::kSettingsKey, QStringList{plain, runs});
    prompter.Questions.clear();
    prompter.ConfirmAnswers = {yes};
    Start();
    ASSERT_EQ(prompter.Questions.size(), 1u);
    EXPECT_NE(prompter.Questions[0].find("arm_itm"), std::string::npos);
    EXPECT_NE(prompter.Questions[0].find("/bin/touch"), std::string::npos);
    EXPECT_EQ(layer->Store().Entries().size(), 4u);
    const QStringList kept = QSettings().value(AnnotationLayer::kSettingsKey).toStringList();
    EXPECT_EQ(kept, (yes ? QStringList{plain, runs} : QStringList{plain, plain})) << kept.join(" | ").toStdString();
    CloseWindow();
  }
}

}  // namespace
}  // namespace zv

#else  // a build without sigrok's decoders

#include <gtest/gtest.h>

#include <QComboBox>

#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/annotation_layer.h"
#include "gui/gui_fixture.h"

namespace zv {
namespace {

class NoSigrokLayerTest : public guitest::MainWindowTest {};

TEST_F(NoSigrokLayerTest, OnlyTheBuiltinDecodersAreListed) {
  TFrmMain& w = Open();
  w.show();
  auto* layer = w.findChild<AnnotationLayer*>("AnnotationLayer");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Sigrok(), nullptr);
  layer->OpenAddDialog();
  Pump();
  auto* list = w.findChild<QComboBox*>("CmbDecoder");
  ASSERT_NE(list, nullptr);
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  EXPECT_EQ(items, QStringList({"RS232", "I2C", "SPI"}));
}

}  // namespace
}  // namespace zv
#endif
