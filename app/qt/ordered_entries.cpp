// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/ordered_entries.h"

#include <QAction>
#include <QWidget>

namespace zv {

namespace {
// Keeps the actions of a menu or tool bar sorted by their UiOrder key, with separators between
// groups. The key travels on each action as a dynamic property; separators carry a marker instead,
// and the lookups skip them. InsertOrdered tags and places an action, then has the separators
// rebuilt from scratch.
const char* kOrderProperty = "zvUiOrder";
const char* kSeparatorProperty = "zvSeparator";

bool IsSeparator(const QAction* a) { return a->property(kSeparatorProperty).toBool(); }
int OrderOf(const QAction* a) { return a->property(kOrderProperty).toInt(); }
}  // namespace

// Strictly greater, so an entry with an equal key lands behind those already there. nullptr means
// no later entry, and insertAction then appends.
QAction* EntryAfter(const QWidget* container, UiOrder order) {
  for (QAction* a : container->actions()) {
    if (!IsSeparator(a) && OrderOf(a) > int(order)) return a;
  }
  return nullptr;
}

QAction* EntryAt(const QWidget* container, UiOrder order) {
  for (QAction* a : container->actions()) {
    if (!IsSeparator(a) && OrderOf(a) == int(order)) return a;
  }
  return nullptr;
}

void SetEntryOrder(QAction* action, UiOrder order) { action->setProperty(kOrderProperty, int(order)); }

void InsertOrdered(QWidget* container, QAction* action, UiOrder order) {
  SetEntryOrder(action, order);
  container->insertAction(EntryAfter(container, order), action);
  RegroupSeparators(container);
}

void RegroupSeparators(QWidget* container) {
  for (QAction* a : container->actions()) {
    if (IsSeparator(a)) {
      container->removeAction(a);
      a->deleteLater();
    }
  }
  // Taken after the old separators are out, so neighbours here are real entries, and inserting
  // does not shift the indexes. Groups 1, 1, 2 get one separator, before the third entry; none can
  // come first or last.
  const QList<QAction*> entries = container->actions();
  for (int i = 1; i < entries.size(); ++i) {
    if (GroupOf(UiOrder(OrderOf(entries[i]))) != GroupOf(UiOrder(OrderOf(entries[i - 1])))) {
      auto* sep = new QAction(container);
      sep->setSeparator(true);
      sep->setProperty(kSeparatorProperty, true);
      container->insertAction(entries[i], sep);
    }
  }
}

}  // namespace zv
