// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real file dialogs: filter, default extension, and the folder used last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "app/qt/qt_prompter.h"
#include "files/file_dialogs.h"

namespace zv {
namespace {

// Answers the next file dialog with `file` and tells what it was shown with.
struct DialogAnswer {
  QString file;
  QString folder, filter, suffix;
  void Arm() {
    QTimer::singleShot(0, [this] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      folder = d->directory().absolutePath();
      filter = d->selectedNameFilter();
      suffix = d->defaultSuffix();
      if (file.isEmpty()) {
        d->reject();
      } else {
        d->selectFile(file);
        QMetaObject::invokeMethod(d, "accept");
      }
    });
  }
};

TEST(QtPrompterTest, FileDialogsStartInTheFolderUsedLast) {
  QTemporaryDir tmp;
  QDir(tmp.path()).mkpath("captures");
  const QString chosen = tmp.filePath("captures/run1.dat");
  QtPrompter prompter;

  DialogAnswer first;
  first.file = chosen;
  first.Arm();
  const auto path = prompter.SaveFile(DataFileDialog());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(QString::fromStdString(*path), chosen);
  EXPECT_EQ(first.filter, "数据文件(*.dat)");
  EXPECT_EQ(first.suffix, "dat");

  DialogAnswer second;  // cancelled
  second.Arm();
  EXPECT_FALSE(prompter.OpenFile(SettingsFileDialog()).has_value());
  EXPECT_EQ(second.folder, tmp.filePath("captures"));
  EXPECT_EQ(second.filter, "设置文件(*.msf)");
}

}  // namespace
}  // namespace zv
