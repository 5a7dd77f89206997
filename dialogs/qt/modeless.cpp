/*
 * Shows a window over a disabled main window, enables the main window again, and gives a dialog
 * its open and save menu. ShowDisablingMain and EnableMain form a pair that the caller must
 * complete.
 */
#include "dialogs/qt/modeless.h"

#include <QAction>
#include <QWidget>

#include "model/qt/window_host.h"

namespace zv {

void ShowDisablingMain(WindowHost& host, QWidget* window) {
  QWidget* main = host.Window();
  main->setEnabled(false);
  // Runs after the main window is disabled, so that the enabling here is not undone by it. Hidden
  // child windows are skipped.
  for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isWindow() && child->isVisible()) child->setEnabled(true);
  // Done separately because window is usually not visible yet and the loop would pass it over.
  window->setEnabled(true);
  window->show();
  window->raise();
  window->activateWindow();
}

// Calls are not counted: one is enough, however many windows were shown before.
void EnableMain(WindowHost& host) { host.Window()->setEnabled(true); }

FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save) {
  auto* menuOpen = new QAction("打开", dialog);
  menuOpen->setObjectName("MenuOpen");
  auto* menuSave = new QAction("保存", dialog);
  menuSave->setObjectName("MenuSave");
  dialog->addAction(menuOpen);
  dialog->addAction(menuSave);
  // Qt builds the menu from the dialog's own action list, in the order of the addAction calls.
  dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
  QObject::connect(menuOpen, &QAction::triggered, dialog, std::move(open));
  QObject::connect(menuSave, &QAction::triggered, dialog, std::move(save));
  return {menuOpen, menuSave};
}

}  // namespace zv
