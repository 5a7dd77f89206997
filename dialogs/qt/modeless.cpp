#include "dialogs/qt/modeless.h"

#include <QWidget>

#include "model/qt/window_host.h"

namespace zv {

void ShowDisablingMain(WindowHost& host, QWidget* window) {
  QWidget* main = host.Window();
  main->setEnabled(false);
  for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isWindow() && child->isVisible()) child->setEnabled(true);
  window->setEnabled(true);
  window->show();
  window->raise();
  window->activateWindow();
}

void EnableMain(WindowHost& host) { host.Window()->setEnabled(true); }

}  // namespace zv
