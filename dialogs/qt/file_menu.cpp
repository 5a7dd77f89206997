/*
 * Gives a dialog a context menu of two actions, open and save, each running the callback passed
 * in.
 */
#include "dialogs/qt/file_menu.h"

#include <QAction>
#include <QWidget>

namespace zv {

FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save) {
  // The dialog is the parent and deletes both actions, so the returned pointers don't outlive it.
  auto* menuOpen = new QAction("打开", dialog);
  menuOpen->setObjectName("MenuOpen");
  auto* menuSave = new QAction("保存", dialog);
  menuSave->setObjectName("MenuSave");
  dialog->addAction(menuOpen);
  dialog->addAction(menuSave);
  dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
  QObject::connect(menuOpen, &QAction::triggered, dialog, std::move(open));
  QObject::connect(menuSave, &QAction::triggered, dialog, std::move(save));
  return {menuOpen, menuSave};
}

}  // namespace zv
