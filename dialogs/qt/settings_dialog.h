// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the two settings dialogs share: their frame over the main window,
// their buttons and the context menu of their own files.
#include <Qt>
#include <functional>

class QAction;
class QDialog;
class QPushButton;
class QWidget;

namespace zv {

// A dialog border with the title bar's close button only.
inline constexpr Qt::WindowFlags kSettingsDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Names the dialog and its caption; shown without waiting, over the main
// window, which is disabled until every way of closing (OK, Cancel, the
// title bar's close, Escape) hides the dialog.
void SetUpSettingsDialog(QDialog* dialog, QWidget* main, const char* name, const char* caption);

// A button that Enter in an edit does not press.
QPushButton* DialogButton(const char* caption, const char* name, QWidget* parent);

// The dialogs' context menu of their own files: "打开" (MenuOpen) and "保存"
// (MenuSave) running open and save; the two entries are returned.
struct FileMenu {
  QAction* Open;
  QAction* Save;
};
FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save);

}  // namespace zv
