// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder windows on the real main window: the menu "解码", opening
// (and refusing to open on an external-clock capture), the main window
// disabled while one is shown, decoding the simulated scenario, the
// double-click onto the main window's cursors, saving and reopening.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "common/capture_edit.h"
#include "decoders/qt/decoder_window.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

// Drives the decoder windows through the real main window's menu, boxes and buttons. SetUp fills
// the capture with a fixed stretch of the simulated scenario, so the listed rows can be compared
// with known traffic. A test triggers a menu action, finds the window by object name, sets its
// boxes, clicks a button and reads the rows from the list model. A window is closed before the
// next is opened, because the main window is disabled while one is shown. Messages, errors and
// file dialogs end in the fixture's prompter, where the tests read them back.
class DecoderWindows : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &OpenShown();
    // A capture of the scenario at 20 ns, from 200 us before a text line
    // (at a frame of the SPI and between the I2C transactions).
    CaptureState& st = w->Form().St;
    // The 200 us lead is 10000 samples of 20 ns, so the RS232 decoder meets the start of a line
    // rather than its middle.
    zorvane::sim::scenario::Fill(2'800'000, 20, test::Samples(st).data(), test::Samples(st).size());
    // The buffer holds levels only. The period index must stand for the same 20 ns step as the
    // fill above, or baud rates and frequencies would come out scaled.
    test::SetCapturePeriod(st, kDefaultPeriodIndex);
  }
  // Finds hidden windows too, so it works before the first opening. A missing name records a
  // failure and gives null; a name on a widget of another type gives null without one.
  TDecoderWindow* Win(const char* name) {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == name) return qobject_cast<TDecoderWindow*>(t);
    ADD_FAILURE() << name;
    return nullptr;
  }
  QMenu* DecodeMenu() { return TopMenu("解码"); }
  // A caption that matches no entry triggers nothing and records no failure, so a misspelt one
  // shows up only in the caller's later checks.
  void OpenDecoder(const char* caption) {
    for (QAction* a : DecodeMenu()->actions())
      if (a->text() == caption) a->trigger();
    Pump();
  }
  // The lookup needs both the name and the type to match. It uses EXPECT because ASSERT cannot
  // return a value from a non-void function, so a missing control still reaches the caller as
  // null.
  template <class T>
  T* Ctl(TDecoderWindow* win, const char* name) {
    T* c = win->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // click() runs the connected slots before it returns; Pump then handles what those slots posted.
  void Click(TDecoderWindow* win, const char* button) {
    Ctl<QPushButton>(win, button)->click();
    Pump();
  }
  // Returns a copy of the texts, so a result taken earlier does not follow later changes of the
  // list.
  QStringList Rows(TDecoderWindow* win) {
    QStringList out;
    QAbstractItemModel* m = win->List()->model();
    for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, 0).data().toString();
    return out;
  }

  TFrmMain* w = nullptr;
};

TEST_F(DecoderWindows, MenuOpensEachWindowCentredAndDisablesTheMainWindowUntilClosed) {
  QStringList entries;
  // A separator has an empty text, so the two "" entries in the expected list stand for
  // separators.
  for (QAction* a : DecodeMenu()->actions()) entries << a->text();
  // The four windows, then (after a separator) the waveform's decoders and the
  // docks, then the markers.
  EXPECT_EQ(entries, (QStringList{"RS232", "I2C", "SPI", "频率", "", "添加到波形…", "解码数据表", "测量", "", "标记",
                                  "在光标处添加标记", "捕获备注…"}));
  // Menu text and window title are kept apart because they differ for the last window: "频率" in the
  // menu, "频率测试" as title.
  struct Case {
    const char* caption;
    const char* name;
    const char* title;
  };
  for (const Case& c : {Case{"RS232", "TFrmDecUART", "RS232"}, Case{"I2C", "TFrmDecI2C", "I2C"},
                        Case{"SPI", "TFrmDecSPI", "SPI"}, Case{"频率", "TFrmDecFreq", "频率测试"}}) {
    TDecoderWindow* win = Win(c.name);
    ASSERT_NE(win, nullptr);
    // The windows exist before they are first opened, merely hidden.
    EXPECT_FALSE(win->isVisible());
    OpenDecoder(c.caption);
    EXPECT_TRUE(win->isVisible()) << c.name;
    EXPECT_EQ(win->windowTitle(), c.title);
    // The main window is blocked by being disabled, not by modality. Qt does not pass a parent's
    // disabled state on to child windows, so the decoder window has to stay enabled.
    EXPECT_FALSE(win->isModal());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(win->isEnabled());
    // Halving odd widths and heights can shift a centre by one pixel on each axis, hence a
    // tolerance of 2 for the sum.
    EXPECT_LE((win->frameGeometry().center() - w->frameGeometry().center()).manhattanLength(), 2);
    Click(win, "BtnClose");
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(w->isEnabled());
    // The second opening checks the other way out: closing by the title bar must enable the main
    // window just as the button does.
    OpenDecoder(c.caption);
    win->close();  // the title bar's close button
    Pump();
    EXPECT_TRUE(w->isEnabled());
  }
}

TEST_F(DecoderWindows, ExternalClockCaptureShowsTheConversionErrorAndOpensNothing) {
  // An external clock gives no time per sample, and the text of this period entry does not convert
  // to a number.
  test::SetCapturePeriod(w->Form().St, SamplePeriodIndex(kTextExternalRising));
  OpenDecoder("SPI");
  EXPECT_FALSE(Win("TFrmDecSPI")->isVisible());
  // A refused opening must leave the main window enabled, since no decoder window would be there
  // whose closing could enable it again.
  EXPECT_TRUE(w->isEnabled());
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_NE(prompter.Errors[0].find("is not a valid integer value"), std::string::npos);
}

TEST_F(DecoderWindows, EachWindowListsTheScenariosTraffic) {
  OpenDecoder("RS232");
  TDecoderWindow* uart = Win("TFrmDecUART");
  // Its boxes are named by their labels, not by the value they show.
  for (auto [box, name] : {std::pair{"CmbChn", "通道"}, {"CmbParity", "校验位"}, {"CmbDatBit", "数据位"}})
    EXPECT_EQ(Ctl<QComboBox>(uart, box)->accessibleName(), name);
  // The box starts at 9600, so the scenario's rate has to be typed in.
  Ctl<QLineEdit>(uart, "EdtBound")->setText("115200");
  Click(uart, "BtnStart");
  QString text;
  // The prefix is five characters, so mid(5) leaves the hex digits: "数据：0x48" gives "48" and then
  // 'H'. toInt yields 0 if other text follows, so the row must end with the digits.
  for (const QString& r : Rows(uart))
    if (r.startsWith("数据：0x")) text += QChar(r.mid(5).toInt(nullptr, 16));
  EXPECT_TRUE(text.startsWith("Hello from Zorvane 0002\r\nHello from Zorvane 0003\r\n")) << text.toStdString();
  // Only the first digit is compared, as the rate is measured and need not be exactly 115200: a
  // bit of 434 samples at 20 ns would give about 115207.
  EXPECT_TRUE(Rows(uart)[4].startsWith("实际波特率：1"));
  Click(uart, "BtnClose");

  OpenDecoder("I2C");
  TDecoderWindow* i2c = Win("TFrmDecI2C");
  guitest::PickItem(Ctl<QComboBox>(i2c, "CmbChnScl"), 1);
  guitest::PickItem(Ctl<QComboBox>(i2c, "CmbChnSda"), 2);
  Click(i2c, "BtnStart");
  // The end of one frame (the write to the absent 0x90), then the next.
  QStringList i2cRows = Rows(i2c);
  // The loop below reads rows 1 to 15; stopping here keeps a short list from being indexed past
  // its end.
  ASSERT_GT(i2cRows.size(), 16);
  const QStringList expected = {"Start              @ ", "Data = 0x90 @ ",        "NACK            @ ",
                                "Stop              @ ",  "Start              @ ", "Data = 0xA0 @ ",
                                "ACK              @ ",   "Data = 0x10 @ ",        "ACK              @ ",
                                "Data = 0x5A @ ",        "ACK              @ ",   "Data = 0xA5 @ ",
                                "ACK              @ ",   "Stop              @ ",  "Start              @ "};
  // Row k + 1 skips the row left from the frame before. Only the start is compared, because a
  // position follows the "@".
  for (int k = 0; k < expected.size(); ++k) EXPECT_TRUE(i2cRows[k + 1].startsWith(expected[k])) << k;
  Click(i2c, "BtnClose");

  OpenDecoder("SPI");
  TDecoderWindow* spi = Win("TFrmDecSPI");
  guitest::PickItem(Ctl<QComboBox>(spi, "CmbChnCs"), 3);
  guitest::PickItem(Ctl<QComboBox>(spi, "CmbChnSck"), 4);
  guitest::PickItem(Ctl<QComboBox>(spi, "CmbChnMiso"), 6);
  guitest::PickItem(Ctl<QComboBox>(spi, "CmbChnMosi"), 5);
  Click(spi, "BtnStart");
  const QStringList spiRows = Rows(spi);
  ASSERT_GT(spiRows.size(), 20);
  QStringList firstTransfer;
  // Each word takes four rows, with MISO in row 3 + 4i and MOSI in row 4 + 4i, so rows 3 to 16 are
  // read. mid(9) cuts "MISO = 0x". The pairs read MISO/MOSI: 9F goes out first, then EF, 40 and 18
  // come back.
  for (int i = 0; i < 4; ++i) firstTransfer << spiRows[3 + 4 * i].mid(9) + "/" + spiRows[4 + 4 * i].mid(9);
  EXPECT_EQ(firstTransfer, (QStringList{"FF/9F", "EF/00", "40/00", "18/00"}));
  Click(spi, "BtnClose");

  OpenDecoder("频率");
  TDecoderWindow* freq = Win("TFrmDecFreq");
  Click(freq, "BtnStart");
  const QStringList f = Rows(freq);
  // One row for each of the 16 channels, with no channel to pick; row 7 is channel 08. The
  // expected texts keep 1 MHz as "1000KHz" and 1 kHz as "1000Hz".
  ASSERT_EQ(f.size(), 16);
  EXPECT_EQ(f[7], "08.Channel：1000KHz");
  EXPECT_EQ(f[8], "09.Channel：100KHz");
  EXPECT_EQ(f[9], "10.Channel：10KHz");
  EXPECT_EQ(f[10], "11.Channel：1000Hz");
}

TEST_F(DecoderWindows, DoubleClickMovesBothCursorsAndPostsTheRedrawAlsoAfterReopening) {
  OpenDecoder("I2C");
  TDecoderWindow* i2c = Win("TFrmDecI2C");
  guitest::PickItem(Ctl<QComboBox>(i2c, "CmbChnScl"), 1);
  guitest::PickItem(Ctl<QComboBox>(i2c, "CmbChnSda"), 2);
  Click(i2c, "BtnStart");
  // A copy, taken before the window is closed and reopened. Spans run parallel to the rows: index
  // 2 belongs to list row 2, which is double-clicked below.
  const DecodeSpan byte = i2c->Result()->Spans[2];
  Click(i2c, "BtnClose");
  OpenDecoder("I2C");
  ASSERT_GT(Rows(i2c).size(), 3);  // the last list again
  const int before = w->RedrawsHandled();
  QListView* list = i2c->List();
  const QModelIndex idx = list->model()->index(2, 0);
  // Must come before visualRect: a row outside the viewport would give a point that no click can
  // reach.
  list->scrollTo(idx);
  const QPoint at = list->visualRect(idx).center();
  // Qt's item views accept a double-click only on the item that was pressed before, so a plain
  // click goes first.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  Pump();
  EXPECT_EQ(w->Form().View.Cursor1Pos, byte.StartIdx);
  EXPECT_EQ(w->Form().View.Cursor2Pos, byte.EndIdx);
  EXPECT_GT(w->RedrawsHandled(), before);
  // The cursor lines of the plot must have moved too, not just the positions kept in the view.
  EXPECT_EQ(w->Form().PlotLogic.MarkerPos(PlotModel::kCursor1Line), byte.StartIdx);
  EXPECT_EQ(w->Form().PlotLogic.MarkerPos(PlotModel::kCursor2Line), byte.EndIdx);
}

TEST_F(DecoderWindows, RefusalsLeaveTheListAndSavingWritesTheListing) {
  OpenDecoder("I2C");
  TDecoderWindow* i2c = Win("TFrmDecI2C");
  // Equal cursors between the cursors: the one message line.
  w->Form().View.Cursor1Pos = w->Form().View.Cursor2Pos = 77;
  // Restricts decoding to the range between the cursors, which is empty while both stand at 77.
  Ctl<QRadioButton>(i2c, "RdbCursor")->setChecked(true);
  Click(i2c, "BtnStart");
  EXPECT_EQ(Rows(i2c), QStringList{"两光标坐标相同"});
  // One channel for SCL and SDA: a message box, the list as it was.
  guitest::PickItem(Ctl<QComboBox>(i2c, "CmbChnSda"), 0);
  Click(i2c, "BtnStart");
  // Exactly one message: the equal cursors before were reported in the list alone. They are still
  // equal here, yet the channel clash is what gets reported.
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"SCL与SDA不能设置为同一通道"});
  EXPECT_EQ(Rows(i2c), QStringList{"两光标坐标相同"});

  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zv_decwin_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "i2c.txt").string();
  // The queued answer is used up by the first save. The second click finds none, which counts as
  // cancelling the dialog.
  prompter.SaveAnswers.push_back(path);
  Click(i2c, "BtnSaveData");
  ASSERT_EQ(prompter.FileDialogs.size(), 1u);
  EXPECT_EQ(prompter.FileDialogs[0].DefaultExt, "txt");
  const auto bytes = ReadWholeFile(path);
  // The text is written in a double-byte encoding, not UTF-8: seven characters make 14 bytes. One
  // line end closes the row and a second one closes the listing.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "\xC1\xBD\xB9\xE2\xB1\xEA\xD7\xF8\xB1\xEA\xCF\xE0\xCD\xAC\r\n\r\n");
  Click(i2c, "BtnSaveData");  // cancelled: nothing
  std::filesystem::remove_all(dir);
}

TEST_F(DecoderWindows, BaudBoxRefusesLettersAndABadRateKeepsTheList) {
  OpenDecoder("RS232");
  TDecoderWindow* uart = Win("TFrmDecUART");
  QLineEdit* baud = Ctl<QLineEdit>(uart, "EdtBound");
  baud->setFocus();
  QTest::keyClick(baud, Qt::Key_A);
  EXPECT_EQ(baud->text(), "9600");
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"请输入数字"});
  // The point passes the key filter although "9600." is no whole number, so it is the conversion
  // at the start that has to catch it.
  QTest::keyClick(baud, Qt::Key_Period);
  EXPECT_EQ(baud->text(), "9600.");
  Click(uart, "BtnStart");
  EXPECT_EQ(prompter.Errors.size(), 1u);  // not a whole number: conversion error
  EXPECT_EQ(uart->List()->model()->rowCount(), 0);
}

TEST_F(DecoderWindows, EveryLineOfABigResultIsInTheList) {
  // SPI at 4 samples per bit with CS low throughout: 16384 words, 65538 lines.
  CaptureState& st = w->Form().St;
  // Bit 1 runs 0,0,1,1, so one clock takes 4 samples and a word of 8 bits takes 32; 524288 samples
  // give 16384 words. The other bits stay 0, which holds CS and both data lines low. The channel
  // boxes keep their defaults.
  for (uint32_t i = 0; i < test::Samples(st).size(); ++i) test::Samples(st)[i] = uint16_t(((i >> 1) & 1) << 1);  // SCK
  OpenDecoder("SPI");
  TDecoderWindow* spi = Win("TFrmDecSPI");
  Click(spi, "BtnStart");
  // 65538 rows are more than 16 bits can count; such a count would wrap to 2.
  EXPECT_EQ(spi->List()->model()->rowCount(), 2 + 4 * 16384);
  // Row 65536 is the MOSI row of the last word, 4 + 4 * 16383. One closing row comes after it.
  const QModelIndex last = spi->List()->model()->index(4 * 16384, 0);
  EXPECT_EQ(last.data().toString(), "MOSI = 0x00");
}

}  // namespace
}  // namespace zv
