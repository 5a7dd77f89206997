// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/qt/settings_dialog.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "model/qt/main_lock.h"

namespace zv {

// Gives the settings dialogs their common behaviour: a non-modal window that has the main window
// disabled while it is shown, buttons that Enter does not trigger, and a context menu for opening
// and saving files.
void SetUpSettingsDialog(QDialog* dialog, QWidget* main, const char* name, const char* caption) {
  dialog->setObjectName(name);
  DisableMainWhileShown(main, dialog);
  dialog->setWindowTitle(caption);
  dialog->setModal(false);
}

QPushButton* DialogButton(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Push buttons inside a QDialog are auto-default unless this is switched off.
  b->setAutoDefault(false);
  return b;
}

FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save) {
  auto* menuOpen = new QAction("打开", dialog);
  menuOpen->setObjectName("MenuOpen");
  auto* menuSave = new QAction("保存", dialog);
  menuSave->setObjectName("MenuSave");
  dialog->addAction(menuOpen);
  dialog->addAction(menuSave);
  // With this policy Qt builds the menu from the widget's own actions, in the order added above.
  dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
  QObject::connect(menuOpen, &QAction::triggered, dialog, std::move(open));
  QObject::connect(menuSave, &QAction::triggered, dialog, std::move(save));
  return {menuOpen, menuSave};
}

}  // namespace zv
