#include "app/qt/qt_prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zv {

void QtPrompter::Message(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

void QtPrompter::ErrorBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<std::string> QtPrompter::FileDialog(const FileDialogSpec& spec, bool save) {
  QFileDialog dlg(parent_, QString::fromStdString(spec.Title));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setNameFilter(QString::fromStdString(spec.Filter));
  dlg.setDefaultSuffix(QString::fromStdString(spec.DefaultExt));
  if (!lastFolder_.isEmpty()) dlg.setDirectory(lastFolder_);
  if (!spec.FileName.empty()) dlg.selectFile(QString::fromStdString(spec.FileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dlg.selectedFiles().front();
  lastFolder_ = QFileInfo(chosen).absolutePath();
  return chosen.toStdString();
}

std::optional<std::string> QtPrompter::OpenFile(const FileDialogSpec& spec) { return FileDialog(spec, false); }
std::optional<std::string> QtPrompter::SaveFile(const FileDialogSpec& spec) { return FileDialog(spec, true); }

std::optional<TColor> QtPrompter::PickColor(TColor initial) {
  const QColor c = QColorDialog::getColor(QColor(Red(initial), Green(initial), Blue(initial)), parent_);
  if (!c.isValid()) return std::nullopt;
  return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

}  // namespace zv
