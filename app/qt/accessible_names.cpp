// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/accessible_names.h"

#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include "model/qt/window_host.h"
#include "view/qt/plot_widget.h"

namespace zv {

void NameControls(WindowHost& w) {
  QToolBar* bar = w.ToolBar();
  for (QWidget* c : bar->findChildren<QWidget*>()) {
    if (!c->accessibleName().isEmpty()) continue;
    if (c->objectName() == "qt_toolbar_ext_button") c->setAccessibleName(kTextToolBarOverflow);
    else if (!c->toolTip().isEmpty()) c->setAccessibleName(c->toolTip());
  }
  // The tool buttons' hints live on their actions.
  for (QAction* a : bar->actions()) {
    QWidget* c = bar->widgetForAction(a);
    if (c && c->accessibleName().isEmpty() && !a->toolTip().isEmpty()) c->setAccessibleName(a->toolTip());
  }
  OrderToolBarForReaders(bar);
  w.Plot()->setAccessibleName("波形");
  w.ScrollBar()->setAccessibleName("波形位置");
}

// A widget's raise() moves it to the end of its parent's children, and a
// screen reader reads a container's children in that order.
void OrderToolBarForReaders(QToolBar* bar) {
  for (QAction* a : bar->actions())
    if (QWidget* c = bar->widgetForAction(a)) c->raise();
  if (auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly))
    overflow->raise();
}

}  // namespace zv
