// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file entries on the real main window: menus, tool buttons, shortcuts,
// default settings at start-up, image save, print preview, drop and command
// line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstdlib>
#include <memory>

#include "common/capture_edit.h"
#include "files/capture_file.h"
#include "files/qt/files_wiring.h"
#include "files/settings_file.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"
#include "model/qt/local_path.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

// Runs the file commands of the main window by each route: menu, tool button, shortcut, drop and
// command line. The constructor points XDG_CONFIG_HOME at a temporary directory before a window is
// opened, so default settings are read and written there. Start opens a window, and calling it
// again within a test plays the next program start with the same directory. File dialogs take
// their answers from queues in the prompter, which also collects the errors. Most tests then
// compare the tool bar's boxes and the capture state with a small known capture.
class FilesWiringTest : public guitest::MainWindowTest {
 protected:
  FilesWiringTest() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv runs, since changing the environment may invalidate the pointer from
    // getenv.
    oldConfig = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", tmp.filePath("config").toStdString().c_str(), 1);
  }
  // A variable that was unset comes back empty, which the XDG rules treat the same as unset.
  ~FilesWiringTest() override { ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1); }
  // After a second call w means the new window. The wait is an EXPECT because a function returning
  // a reference cannot use ASSERT.
  TFrmMain& Start() {
    w = &Open();
    w->show();
    w->activateWindow();  // shortcuts reach the active window
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    Pump();
    return *w;
  }
  // Posted events only.
  static void Pump() { QCoreApplication::sendPostedEvents(); }
  std::string Path(const QString& name) const { return tmp.filePath(name).toStdString(); }
  QLineEdit* Box(const char* name) { return w->ToolBar()->findChild<QLineEdit*>(name); }
  QComboBox* Combo(const char* name) { return w->ToolBar()->findChild<QComboBox*>(name); }
  // A capture of 16K samples with channel 1 toggling every 100 samples.
  static CaptureFile SampleCapture() {
    // The texts count in units of 1024 samples: "16" means 16384 samples, with 16383 as the last
    // address. Samples 0 to 99 are low, 100 to 199 high, and so on.
    CaptureFile file;
    file.PeriodIndex = 6;  // "1us"
    file.TrigPstText = "2";
    file.AddrEndText = "16";
    file.Channels.ChnName[0] = "时钟";
    for (uint32_t k = 0; k < 16384; ++k) file.SampleBuf[k] = uint16_t((k / 100) & 1);
    return file;
  }

  QTemporaryDir tmp;
  std::string oldConfig;
  TFrmMain* w = nullptr;
};

TEST_F(FilesWiringTest, MenusAndToolButtons) {
  Start();
  EXPECT_EQ(Entries(TopMenu("文件")), (QStringList{"打开", "保存数据", "打开会话…", "保存会话…", "-", "保存图像",
                                                   "打印", "-", "导出", "导入", "-", "比较…", "-", "退出"}));
  QMenu* exportMenu = w->findChild<QMenu*>("MenuExport");
  ASSERT_NE(exportMenu, nullptr);
  EXPECT_EQ(Entries(exportMenu), (QStringList{"CSV格式", "BIN格式", "VCD格式", "sigrok格式"}));
  const QStringList settings = Entries(TopMenu("设置"));
  // Only the last three entries are compared, because other settings come before them in the same
  // menu.
  EXPECT_EQ(settings.mid(settings.size() - 3), (QStringList{"保存设置", "重载设置", "保存为默认"}));
  const QList<QAction*> tools = w->ToolBar()->actions();
  // Stops here if there are fewer than four actions, as the loop indexes the first four.
  ASSERT_GE(tools.size(), 4);
  QStringList hints;
  for (int i = 0; i < 4; ++i) hints << tools[i]->toolTip();
  EXPECT_EQ(hints, (QStringList{"打开数据", "保存数据", "保存图像", "打印预览"}));
  EXPECT_EQ(w->MenuAction(UiOrder::MenuOpen)->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(w->MenuAction(UiOrder::MenuSaveData)->shortcut(), QKeySequence(QKeySequence::Save));
}

TEST_F(FilesWiringTest, SavedCaptureOpensWithItsBoxesAndRedraw) {
  Start();
  WriteCaptureFile(Path("cap.dat"), SampleCapture());
  prompter.OpenAnswers.push_back(Path("cap.dat"));
  // Taken before the tool button is used: opening must cause exactly one redraw, not one for each
  // box it fills.
  const int redraws = w->RedrawsHandled();
  Tool("打开数据")->trigger();
  Pump();
  // googletest evaluates the streamed text only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  EXPECT_EQ(Box("EdtAddrEnd")->text(), "16");
  EXPECT_EQ(Box("EdtTrigPst")->text(), "2");
  EXPECT_EQ(Combo("TbCmbFre")->currentText(), "1us");
  // The box text and the address must agree: 16 * 1024 - 1 = 16383.
  EXPECT_EQ(w->Form().St.AddrEnd, 16383u);
  EXPECT_EQ(test::CapturePeriodIndex(w->Form().St), 6);
  EXPECT_EQ(w->ChannelLabelWidget(0)->text(), "01.时钟");
  // Ctrl+S saves it again, byte for byte.
  prompter.SaveAnswers.push_back(Path("again.dat"));
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  Pump();
  // The bytes match only if opening kept every stored field. Comparing inside EXPECT_TRUE keeps a
  // failure from printing both files.
  EXPECT_TRUE(ReadWholeFile(Path("again.dat")) == ReadWholeFile(Path("cap.dat")));
}

TEST_F(FilesWiringTest, ADamagedCaptureShowsTheErrorAndLeavesTheWindow) {
  Start();
  std::vector<uint8_t> bytes = EncodeCaptureFile(SampleCapture());
  // One missing byte at the very end: everything before it reads well, so a reader that applied
  // fields as it went would already have changed the window.
  bytes.pop_back();
  WriteFileAtomically(Path("short.dat"), bytes);
  prompter.OpenAnswers.push_back(Path("short.dat"));
  QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
  Pump();
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_NE(prompter.Errors[0].find("short.dat"), std::string::npos);
  EXPECT_EQ(Box("EdtAddrEnd")->text(), "512");
  // Still the start-up range of 512 * 1024 - 1, matching the "512" in the box.
  EXPECT_EQ(w->Form().St.AddrEnd, 524287u);
}

TEST_F(FilesWiringTest, DroppedAndCommandLineFilesOpen) {
  Start();
  WriteCaptureFile(Path("drop.dat"), SampleCapture());
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("drop.dat")))});
  // Both events are sent by hand, in the order Qt uses: a widget gets a drop only after it has
  // accepted the drag.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  Pump();
  EXPECT_EQ(w->Form().St.AddrEnd, 16383u);

  // A fresh window is back at the start-up range, so the "16" below must come from the command
  // line and not from the drop.
  Start();
  // The option is skipped, the first file name is opened and the rest is left alone. "ignored.dat"
  // does not exist, so trying to open it would record an error.
  OpenFromCommandLine(*w, {"--reverse", Path("drop.dat"), "ignored.dat"});
  Pump();
  EXPECT_EQ(Box("EdtAddrEnd")->text(), "16");
  EXPECT_TRUE(prompter.Errors.empty());
}

TEST_F(FilesWiringTest, FileNamesThatAreNotUtf8OpenFromEveryRoute) {
  const std::string dir = Path("x").substr(0, Path("x").size() - 1);  // bytes, not through a QString
  // A lone E9 byte, like FF or FE, is not valid UTF-8. A QString made from such a name would lose
  // the byte, so these paths are built as std::string throughout.
  const std::string cafe = dir + "caf\xe9.dat", odd = dir + "\xff\xfe\x80.dat";
  WriteCaptureFile(cafe, SampleCapture());
  WriteCaptureFile(odd, SampleCapture());

  Start();
  OpenFromCommandLine(*w, {cafe});  // the bytes of argv
  Pump();
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(w->Form().St.AddrEnd, 16383u);

  Start();
  QMimeData mime;
  // %E9 stands for the single raw byte. The path taken from the URL must give back that byte and
  // not its UTF-8 form.
  mime.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(dir + "caf%E9.dat"))});
  EXPECT_EQ(LocalPathOfUrl(mime.urls().front()), cafe);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  Pump();
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(w->Form().St.AddrEnd, 16383u);

  // What the file dialog gives: Qt's text of the name, U+FFFD for the bytes.
  for (const std::string& path : {cafe, odd}) {
    const QString shown = QFile::decodeName(path.c_str());
    // Guards the premise: if the name decoded without a replacement character, the next check
    // would prove nothing.
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    // The shown text no longer holds the bytes, so the name has to be recovered from the files
    // that exist in the directory.
    EXPECT_EQ(LocalPath(shown), path);
  }
  // No such file exists, as when saving under a new name. The replacement character then stays and
  // is written as its UTF-8 bytes EF BF BD.
  EXPECT_EQ(LocalPath(QFile::decodeName((dir + "new\xe9.bmp").c_str())),
            dir + "new\xef\xbf\xbd.bmp");  // nothing to match
  EXPECT_EQ(LocalPath(QString::fromStdString(Path("plain.dat"))), Path("plain.dat"));
}

TEST_F(FilesWiringTest, DefaultSettingsComeBackAtTheNextStart) {
  Start();
  EXPECT_TRUE(prompter.Errors.empty());
  // There is no default file yet, and the check before this one shows that a missing file is not
  // reported as an error.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(DefaultSettingsPath())));
  MainForm& f = w->Form();
  f.ChbContinue = true;
  f.CmbFreqChn.ItemIndex = 0;
  // Only the form's text is changed here. After the restart the address must have been worked out
  // from it: 64 * 1024 - 1 = 65535.
  f.EdtAddrEnd.Text = "64";
  f.MenuStaAll = true;
  f.MenuStaTime = false;
  // Start 1000 and span 1000, which come back as the view from 1000 to 2000.
  f.PlotLogic.XAxis.SetMinSpan(1000, 1000);
  w->MenuAction(UiOrder::MenuSaveDefault)->trigger();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();

  // The new window starts with its own form, so the changed values can reach it only through the
  // saved default file.
  Start();
  Pump();
  const MainForm& g = w->Form();
  EXPECT_TRUE(g.ChbContinue);
  EXPECT_EQ(g.EdtAddrEnd.Text, "64");
  EXPECT_EQ(g.St.AddrEnd, 65535u);
  EXPECT_TRUE(g.MenuStaAll);
  EXPECT_EQ(g.View.ViewStart, 1000u);
  EXPECT_EQ(g.View.ViewEnd, 2000u);
  EXPECT_EQ(w->StatusPanel(4)->text(), "频率测量禁止");  // decided after the default was applied
  EXPECT_EQ(Box("EdtAddrEnd")->text(), "64");
}

TEST_F(FilesWiringTest, ADamagedDefaultIsShownAndStartUpGoesOn) {
  const std::string path = DefaultSettingsPath();
  // Nothing has been saved yet, so the directory for the settings file has to be made first.
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  WriteFileAtomically(path, std::string(57, '\0'));
  Start();
  ASSERT_EQ(prompter.Errors.size(), 1u);
  EXPECT_NE(prompter.Errors[0].find("default.dsf"), std::string::npos);
  // The form must keep its start-up values: a file that fails to load may not leave some of its
  // zeros behind.
  EXPECT_EQ(w->Form().St.VendorSetup.bRequest, 0xB3);
  EXPECT_EQ(w->Form().EdtAddrEnd.Text, "512");
  // The version text shows that start-up went on to the device after the error had been reported.
  EXPECT_EQ(w->StatusPanel(5)->text(), "HW:1.2 FW:1.10");
}

TEST_F(FilesWiringTest, AFifoAsTheDefaultIsRefusedAndStartUpGoesOn) {
  // Nothing ever writes into it: an open that waited would never return.
  const std::string path = DefaultSettingsPath();
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  // Opening a FIFO for reading normally blocks until some process opens it for writing.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Start();
  ASSERT_EQ(prompter.Errors.size(), 1u);
  // The message must name the full path, so the user can find what is in the way.
  EXPECT_NE(prompter.Errors[0].find(path), std::string::npos) << prompter.Errors[0];
  EXPECT_EQ(w->StatusPanel(5)->text(), "HW:1.2 FW:1.10");
}

TEST_F(FilesWiringTest, SavedBitmapHasThePlotsSize) {
  Start();
  // A size set by the test, so the saved image has to follow the current layout and cannot match
  // through a fixed size.
  w->resize(900, 600);
  Pump();
  prompter.SaveAnswers.push_back(Path("plot.bmp"));
  w->MenuAction(UiOrder::MenuSaveImage)->trigger();
  ASSERT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(prompter.FileDialogs.back().Filter, "位图文件(*.bmp)");
  EXPECT_EQ(prompter.FileDialogs.back().DefaultExt, "bmp");
  const QImage img(QString::fromStdString(Path("plot.bmp")));
  // The image is compared with the plot widget, not with the larger window around it.
  EXPECT_EQ(img.size(), w->Plot()->size());
  // Cancelled: nothing written.
  Tool("保存图像")->trigger();
  // The queue holds no second answer, so the dialog counts as cancelled. Only files are listed,
  // which leaves the config directory out but would reveal a leftover temporary file.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"plot.bmp"});
}

TEST_F(FilesWiringTest, PrintPreviewShowsThePlotsPage) {
  Start();
  QString title;
  bool pages = false;
  // Has to be queued before the tool button is triggered: the preview runs its own event loop
  // inside trigger(), and this timer fires within it.
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
      title = d->printer()->docName();
      const QMarginsF m = d->printer()->pageLayout().margins(QPageLayout::Inch);
      // The margins are converted between units, so they are compared with a tolerance and not for
      // equality.
      pages = qFuzzyCompare(m.left(), 1.0) && qFuzzyCompare(m.top(), 1.0);
      // Ends the preview's event loop; without it trigger() below would not return.
      d->reject();
    }
  });
  Tool("打印预览")->trigger();
  EXPECT_EQ(title, "Untitled");
  EXPECT_TRUE(pages);
}

TEST_F(FilesWiringTest, ThePreviewsPageSettingsOfferTheDocumentName) {
  Start();
  QString shown, after;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    QAction* pageSetup = nullptr;
    for (QAction* a : d->findChildren<QAction*>()) {
      // The action has no name to search for, so it is found by its text, translated the same way
      // as Qt does it.
      if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Page setup")) pageSetup = a;
    }
    if (!pageSetup) {
      // Without the action there is nothing to test, but the preview must still be closed or the
      // test would hang.
      d->reject();
      return;
    }
    // The same pattern one level deeper: the page settings block inside pageSetup->trigger(), so
    // their handler is queued first.
    QTimer::singleShot(0, [&] {
      QWidget* settings = QApplication::activeModalWidget();
      if (auto* name = settings ? settings->findChild<QLineEdit*>("EdtDocName") : nullptr) {
        shown = name->text();
        name->setText("Capture 7");
        qobject_cast<QDialog*>(settings)->accept();
      } else if (settings) {
        // A settings dialog without the name box is closed too, so the outer handler can go on;
        // shown then stays empty and the check fails.
        qobject_cast<QDialog*>(settings)->reject();
      }
    });
    pageSetup->trigger();
    // Read after the page settings were accepted and while the preview, which gives access to the
    // printer, is still open.
    after = d->printer()->docName();
    d->reject();
  });
  Tool("打印预览")->trigger();
  EXPECT_EQ(shown, "Untitled");
  EXPECT_EQ(after, "Capture 7");
}

}  // namespace
}  // namespace zv
