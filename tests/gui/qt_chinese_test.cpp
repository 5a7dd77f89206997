// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts in Chinese: the buttons of a message box, the colour
// dialog, the file dialog, whatever the system's language.
#include "app/qt/qt_chinese.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace zv {
namespace {

QStringList Texts(const QWidget& w) {
  QStringList out;
  for (const QPushButton* b : w.findChildren<QPushButton*>()) out << b->text();
  for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
  return out;
}

TEST(QtChinese, MessageBoxAndDialogsSpeakChinese) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // the system's language does not matter
  ASSERT_TRUE(InstallQtChinese(*qApp)) << "Debian package qt6-translations-l10n";
  EXPECT_TRUE(InstallQtChinese(*qApp));  // once is enough

  QMessageBox box(QMessageBox::NoIcon, "Zorvane", "错误，存储深度为空", QMessageBox::Ok);
  ASSERT_NE(box.button(QMessageBox::Ok), nullptr);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");

  QColorDialog color;
  color.setOption(QColorDialog::DontUseNativeDialog);
  EXPECT_EQ(color.windowTitle(), "选择颜色");
  const QStringList colorTexts = Texts(color);
  EXPECT_TRUE(colorTexts.contains("确定")) << colorTexts.join('|').toStdString();
  EXPECT_TRUE(colorTexts.contains("取消")) << colorTexts.join('|').toStdString();
  EXPECT_FALSE(colorTexts.contains("Basic colors")) << colorTexts.join('|').toStdString();
  EXPECT_FALSE(colorTexts.contains("&Basic colors")) << colorTexts.join('|').toStdString();

  QFileDialog file;
  file.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList fileTexts = Texts(file);
  EXPECT_TRUE(fileTexts.contains("取消")) << fileTexts.join('|').toStdString();
  EXPECT_FALSE(fileTexts.contains("Look in:")) << fileTexts.join('|').toStdString();
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace zv
