// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The channel and trigger settings dialogs in the real main window on the
// offscreen platform: opened from the menu "设置", the main window disabled
// while one is shown and enabled by every way of closing it, the widgets
// mirroring the dialogs' models, and a trigger that reaches the next capture.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/qt/about_box.h"
#include "dialogs/qt/frm_channel_set.h"
#include "dialogs/qt/frm_trig_set.h"
#include "gui/gui_fixture.h"

namespace zv {
namespace {

// Operates the channel and trigger dialogs as a user would and checks what reaches the capture
// state, the channel labels and the device. Both dialogs are created hidden with the main window,
// and SetUp finds them by object name. Showing a dialog loads its widgets from the capture state,
// so tests that need special input change the state before opening. OK writes the widgets back, as
// do saving and opening a channel file. Messages, errors and file names pass through the fixture's
// prompter.
class Dialogs : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Pump();
    // Drops whatever start-up recorded, so the tests can count messages and errors from zero.
    prompter.Clear();
    channels = w->findChild<TFrmChannelSet*>("FrmChannelSet");
    trig = w->findChild<TFrmTrigSet*>("FrmTrigSet");
    // A fatal failure in SetUp makes googletest skip the test body, so the tests may use both
    // pointers unchecked.
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(trig, nullptr);
  }
  // A failed ASSERT leaves only this helper; the calling test runs on with the dialog still
  // closed.
  void OpenFromMenu(UiOrder entry) {
    QAction* a = w->MenuAction(entry);
    ASSERT_NE(a, nullptr);
    a->trigger();
    Pump();
  }
  // The process id keeps test processes running at the same time from sharing a file.
  static std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
  }

  TFrmMain* w = nullptr;
  TFrmChannelSet* channels = nullptr;
  TFrmTrigSet* trig = nullptr;
};

TEST_F(Dialogs, EachOpensFromItsMenuEntryDisablesTheMainWindowAndEveryCloseEnablesIt) {
  EXPECT_EQ(w->MenuAction(UiOrder::MenuChannelSet)->text(), "通道设置");
  EXPECT_EQ(w->MenuAction(UiOrder::MenuTrigSet)->text(), "触发设置");
  struct Way {
    const char* name;
    std::function<void(QDialog*)> close;
  };
  // Each way takes the dialog as a plain QDialog and finds its buttons by name, so one table
  // serves both dialogs.
  const Way ways[] = {
      {"title-bar close", [](QDialog* d) { d->close(); }},
      {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"OK", [](QDialog* d) { d->findChild<QPushButton*>("BtnOK")->click(); }},
      {"Cancel",
       [](QDialog* d) {
         if (auto* b = d->findChild<QPushButton*>("BtnCancel")) b->click();
         else d->close();  // the channel dialog has no cancel button
       }},
  };
  const std::pair<UiOrder, QDialog*> dialogs[] = {{UiOrder::MenuChannelSet, channels}, {UiOrder::MenuTrigSet, trig}};
  for (const auto& [entry, dialog] : dialogs) {
    EXPECT_FALSE(dialog->isVisible()) << "created hidden";
    for (const Way& way : ways) {
      // Names the dialog and the way of closing in any failure below, since the same checks run
      // eight times.
      SCOPED_TRACE(dialog->windowTitle().toStdString() + " / " + way.name);
      OpenFromMenu(entry);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_FALSE(dialog->isModal());
      // The main window must be enabled when each round starts and disabled here; a close that
      // failed to enable it is caught at the end of its own round.
      EXPECT_FALSE(w->isEnabled());
      EXPECT_TRUE(dialog->isEnabled()) << "the dialog itself stays usable";
      way.close(dialog);
      Pump();
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_TRUE(w->isEnabled());
    }
  }
  EXPECT_EQ(channels->windowTitle(), "通道设置");
  EXPECT_EQ(trig->windowTitle(), "触发设置");
  // OK was also clicked with nothing changed, in both dialogs. Untouched settings must be accepted
  // without a message.
  EXPECT_TRUE(prompter.Messages.empty());
  EXPECT_TRUE(prompter.Errors.empty());
}

TEST_F(Dialogs, TheAboutBoxStaysUsableAndItsCloseEnablesTheMainWindow) {
  w->MenuAction(UiOrder::MenuAbout)->trigger();
  Pump();
  // Unlike the two settings dialogs, the About box leaves the main window enabled while it is
  // shown.
  EXPECT_TRUE(w->isEnabled());
  OpenFromMenu(UiOrder::MenuChannelSet);
  EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(w->AboutBox()->isEnabled());
  QTest::keyClick(w->AboutBox(), Qt::Key_Escape);
  Pump();
  EXPECT_FALSE(w->AboutBox()->isVisible());
  // Closing the About box enables the main window even though the channel dialog is still open;
  // that one is closed only afterwards.
  EXPECT_TRUE(w->isEnabled());
  channels->close();
}

TEST_F(Dialogs, ChannelsGroupedIntoABusShowAsOneRowWithItsNameAfterOK) {
  w->Form().St.Channels.ChnName[0] = "Before";
  // Eleven characters, more than typing allows. The limit applies to keys only: the name is shown
  // whole and must survive OK uncut.
  w->Form().St.Channels.ChnName[5] = "LongerThan8";  // as a file can bring it
  OpenFromMenu(UiOrder::MenuChannelSet);
  EXPECT_EQ(channels->EdtChn(0)->text(), "Before") << "each showing reloads";
  EXPECT_EQ(channels->EdtChn(5)->text(), "LongerThan8") << "shown whole";
  EXPECT_EQ(channels->CmbGrpChn(12)->count(), 1);
  EXPECT_EQ(channels->CmbGrpChn(12)->currentText(), "<none>");

  QTest::keyClicks(channels->EdtChn(0), "TX");  // appended: 8 characters at most
  EXPECT_EQ(channels->EdtChn(0)->text(), "BeforeTX");
  // "BeforeTX" already has 8 characters, so the next key must change nothing.
  QTest::keyClicks(channels->EdtChn(0), "Y");
  EXPECT_EQ(channels->EdtChn(0)->text(), "BeforeTX");
  QTest::keyClicks(channels->EdtGroup(), "Cnt");
  channels->BtnAdd()->click();
  ASSERT_EQ(channels->LstGroup()->count(), 1);
  EXPECT_EQ(channels->LstGroup()->item(0)->text(), "Cnt");
  for (int c = 12; c < 16; ++c) {
    ASSERT_EQ(channels->CmbGrpChn(c)->count(), 2);
    channels->CmbGrpChn(c)->setFocus();
    // A key press rather than setCurrentIndex, because Qt emits activated() only for a choice made
    // by the user.
    QTest::keyClick(channels->CmbGrpChn(c), Qt::Key_Down);  // the user's choice of "Cnt"
    EXPECT_EQ(channels->CmbGrpChn(c)->currentIndex(), 1);
    // A channel in a group loses its own check box: it is cleared and locked, as the group's row
    // stands for it.
    EXPECT_FALSE(channels->ChbChn(c)->isChecked());
    EXPECT_FALSE(channels->ChbChn(c)->isEnabled());
  }
  channels->ChbChn(1)->click();  // channel 2 hidden
  // Read directly before OK, so that the one extra redraw can only come from OK and not from the
  // edits.
  const int redraws = w->RedrawsHandled();
  channels->BtnOK()->click();
  EXPECT_FALSE(channels->isVisible());
  // The dialog hides at once, but the redraw is a posted event and is counted only after this.
  Pump();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  const CaptureState& st = w->Form().St;
  EXPECT_EQ(st.Channels.ChnName[0], "BeforeTX");
  EXPECT_EQ(st.Channels.ChnName[5], "LongerThan8");
  EXPECT_EQ(st.Channels.ChnValid[1], 0);
  EXPECT_EQ(st.Channels.GrpName[0], "Cnt");
  EXPECT_EQ(st.Channels.GrpChnCount[0], 4);
  EXPECT_EQ(st.Channels.ChnGrp[15], 1);
  EXPECT_EQ(w->ChannelLabelWidget(0)->text(), "01.BeforeTX");
  EXPECT_FALSE(w->ChannelLabelWidget(1)->isVisible());
  // The lowest channel of the group, 12, lends its label to the whole group; the label of 13 is
  // hidden.
  EXPECT_EQ(w->ChannelLabelWidget(12)->text(), "Cnt");
  EXPECT_TRUE(w->ChannelLabelWidget(12)->isVisible());
  EXPECT_FALSE(w->ChannelLabelWidget(13)->isVisible());
}

TEST_F(Dialogs, ChannelFileRoundTripAndADamagedOneChangesNothing) {
  const std::string path = TempPath("dlg.csf");
  OpenFromMenu(UiOrder::MenuChannelSet);
  QTest::keyClicks(channels->EdtGroup(), "Bus");
  channels->BtnAdd()->click();
  channels->CmbGrpChn(4)->setFocus();
  QTest::keyClick(channels->CmbGrpChn(4), Qt::Key_Down);
  prompter.SaveAnswers.push_back(path);
  channels->MenuSave()->trigger();
  EXPECT_EQ(std::filesystem::file_size(path), 672u);
  // OK was never clicked: saving itself writes the widgets to the capture state, and closing
  // afterwards does not take that back.
  EXPECT_EQ(w->Form().St.Channels.ChnGrp[4], 1) << "saving commits";
  channels->close();

  // Wipes the groups from memory, so the "Bus" seen below can only come from the file.
  w->Form().St = CaptureState();
  OpenFromMenu(UiOrder::MenuChannelSet);
  EXPECT_EQ(channels->LstGroup()->count(), 0);
  prompter.OpenAnswers.push_back(path);
  channels->MenuOpen()->trigger();
  EXPECT_EQ(channels->LstGroup()->count(), 1);
  EXPECT_EQ(channels->CmbGrpChn(4)->currentText(), "Bus");
  EXPECT_FALSE(channels->ChbChn(4)->isEnabled());
  // Opening a file reaches the capture state at once as well, without OK.
  EXPECT_EQ(w->Form().St.Channels.GrpChnCount[0], 1);

  // Cuts the last 72 of the 672 bytes, so reading starts well and fails towards the end.
  std::filesystem::resize_file(path, 600);
  // Puts an edit into the box that the capture state does not have yet. If the failed load
  // refreshed the widgets, "Typed" would be lost.
  channels->EdtChn(0)->setText("");
  QTest::keyClicks(channels->EdtChn(0), "Typed");
  prompter.OpenAnswers.push_back(path);
  channels->MenuOpen()->trigger();
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_EQ(prompter.Errors[0], "Read beyond end of file: " + path);
  EXPECT_EQ(channels->EdtChn(0)->text(), "Typed");
  // The group from the earlier good load must still be there: nothing of the short file may be
  // applied.
  EXPECT_EQ(channels->LstGroup()->count(), 1);
  EXPECT_TRUE(channels->isVisible());
  channels->close();
  std::filesystem::remove(path);
}

TEST_F(Dialogs, TriggerRowsMirrorTheModelAndARefusedOKKeepsTheDialogOpen) {
  OpenFromMenu(UiOrder::MenuTrigSet);
  // With no trigger set, no row has a level preselected either: all four buttons are off.
  for (int i = 0; i < 16; ++i) {
    EXPECT_FALSE(trig->ChbEn(i)->isChecked());
    for (TrigLevel l : {TrigLevel::High, TrigLevel::Low, TrigLevel::Rising, TrigLevel::Falling})
      EXPECT_FALSE(trig->Rdb(i, l)->isChecked());
  }
  trig->ChbEn(1)->click();
  trig->Rdb(1, TrigLevel::Rising)->click();
  trig->ChbEn(4)->click();
  trig->Rdb(4, TrigLevel::Falling)->click();
  // Channels 1 and 4 both ask for an edge, one rising and one falling. OK allows a single edge
  // channel whatever its direction.
  trig->BtnOK()->click();
  EXPECT_EQ(prompter.Messages, std::vector<std::string>{"不能设置两个或以上通道为沿触发"});
  EXPECT_TRUE(trig->isVisible());
  EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(trig->Rdb(4, TrigLevel::Falling)->isChecked()) << "the rows stay as they were";
  trig->BtnCancel()->click();
  // Neither the refused OK nor Cancel may have written a part of the rows to the capture state.
  EXPECT_EQ(w->Form().St.Trigger.TrigEnMask, 0);
  EXPECT_TRUE(w->isEnabled());

  // Reopened: the capture state's words again, the name labels as they stand.
  w->Form().St.Channels.ChnName[2] = "SDA";
  OpenFromMenu(UiOrder::MenuTrigSet);
  // The dialog object is the same one, so the refused choice would still show if opening did not
  // reload the rows.
  EXPECT_FALSE(trig->ChbEn(1)->isChecked());
  EXPECT_FALSE(trig->Rdb(1, TrigLevel::Rising)->isChecked());
  EXPECT_EQ(trig->Label(2)->text(), "SDA");
  trig->close();
}

TEST_F(Dialogs, AFallingEdgeOnTheRS232ChannelPutsTheStartBitAtTheTriggerPosition) {
  OpenFromMenu(UiOrder::MenuTrigSet);
  trig->ChbEn(0)->click();
  trig->Rdb(0, TrigLevel::Falling)->click();
  trig->BtnOK()->click();
  EXPECT_FALSE(trig->isVisible());
  EXPECT_EQ(w->Form().St.Trigger.TrigEnMask, 0x0001);
  // A falling edge is coded as channel bit set in Prev and clear in Now: high one sample earlier,
  // low at the trigger. Channel 0 is bit 0, hence 0x0001.
  EXPECT_EQ(w->Form().St.Trigger.TrigPrevMask, 0x0001);
  EXPECT_EQ(w->Form().St.Trigger.TrigNowMask, 0x0000);

  w->findChild<QAction*>("TbBtnStart")->trigger();
  // A copy of the log, which the reference to its last entry below depends on.
  const auto log = Bus().At(0)->ControlLog();
  ASSERT_FALSE(log.empty());
  const std::vector<uint8_t>& start = log.back().data;
  // The length is checked first because fixed offsets are read next. The masks begin at bytes 4, 6
  // and 8, and channel 0 lies in the first byte of each.
  ASSERT_EQ(start.size(), 16u);
  EXPECT_EQ(start[4], 0x01);  // En
  EXPECT_EQ(start[6], 0x01);  // Prev
  EXPECT_EQ(start[8], 0x00);  // Now
  // Fires the timer's signal directly, so the poll runs now and the test does not depend on real
  // time.
  QMetaObject::invokeMethod(w->PollTimer(), "timeout", Qt::DirectConnection);
  Pump();
  const CaptureState& st = w->Form().St;
  const uint32_t t = st.TrigPst;
  ASSERT_EQ(t, 8192u);
  // The level must change exactly between samples 8191 and 8192. The loop below then checks 400 of
  // the roughly 434 low samples, which leaves a margin for the end of the bit.
  EXPECT_EQ(test::Words(st)[t - 1] & 1, 1) << "idle high before the trigger";
  EXPECT_EQ(test::Words(st)[t] & 1, 0) << "the start bit begins at the trigger position";
  // At 20 ns a start bit of 115200 baud lasts about 434 samples.
  for (uint32_t s = t; s < t + 400; ++s) ASSERT_EQ(test::Words(st)[s] & 1, 0) << s;
  EXPECT_TRUE(prompter.Messages.empty());
}

}  // namespace
}  // namespace zv
