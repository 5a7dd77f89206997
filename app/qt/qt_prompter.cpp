// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/qt_prompter.h"

#include <QFile>

#include "model/qt/local_path.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zv {

// Shows messages and questions as modal Qt dialogs over parent_, or passes them on to another
// prompter. Each override looks at divert_ first and, while it is set, returns that prompter's
// answer without creating a Qt dialog. Opening and saving share FileDialog, which carries the last
// folder from one call to the next. A cancelled file or colour dialog comes back as nullopt.
void QtPrompter::Message(const std::string& text) {
  if (divert_) return divert_->Message(text);
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

void QtPrompter::ErrorBox(const std::string& text) {
  if (divert_) return divert_->ErrorBox(text);
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<std::string> QtPrompter::FileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dlg(parent_, QString::fromStdString(request.Title));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setNameFilter(QString::fromStdString(request.Filter));
  dlg.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
  // The folder is set before the file name, so a bare name in the request is taken in the folder
  // chosen last.
  if (!lastFolder_.isEmpty()) dlg.setDirectory(lastFolder_);
  if (!request.FileName.empty()) dlg.selectFile(QFile::decodeName(request.FileName.c_str()));
  // An accepted dialog without a file counts as cancelled, which keeps front() off an empty list
  // and leaves lastFolder_ as it was.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dlg.selectedFiles().front();
  lastFolder_ = QFileInfo(chosen).absolutePath();
  return LocalPath(chosen);
}

std::optional<std::string> QtPrompter::OpenFile(const FileDialogRequest& request) {
  if (divert_) return divert_->OpenFile(request);
  return FileDialog(request, false);
}
std::optional<std::string> QtPrompter::SaveFile(const FileDialogRequest& request) {
  if (divert_) return divert_->SaveFile(request);
  return FileDialog(request, true);
}

bool QtPrompter::Confirm(const std::string& question) {
  if (divert_) return divert_->Confirm(question);
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(question),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // Enter and Escape both answer No, so only a deliberate Yes confirms.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<TColor> QtPrompter::PickColor(TColor initial) {
  if (divert_) return divert_->PickColor(initial);
  const QColor c = QColorDialog::getColor(QColor(Red(initial), Green(initial), Blue(initial)), parent_);
  // A cancelled colour dialog returns an invalid QColor.
  if (!c.isValid()) return std::nullopt;
  return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

}  // namespace zv
