// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Mirroring a list of items onto a combo box or a list widget: the widget is
// refilled only when its items differ, so a re-sync after every handler
// keeps its scroll position, open pop-up and selection as they are.
#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace zv {

inline QString ItemText(const QComboBox* w, int i) { return w->itemText(i); }
inline QString ItemText(const QListWidget* w, int i) { return w->item(i)->text(); }

// Gives w the items itemAt(0) .. itemAt(n - 1) (each a QString) unless it
// holds them already. The caller blocks the widget's signals.
template <class Widget, class ItemAt>
void SyncItems(Widget* w, int n, ItemAt itemAt) {
  bool same = w->count() == n;
  for (int i = 0; same && i < n; ++i) same = ItemText(w, i) == itemAt(i);
  if (same) return;
  w->clear();
  for (int i = 0; i < n; ++i) w->addItem(itemAt(i));
}

inline void SyncItems(QComboBox* w, const QStringList& items) {
  SyncItems(w, int(items.size()), [&](int i) { return items[i]; });
}
inline void SyncItems(QListWidget* w, const QStringList& items) {
  SyncItems(w, int(items.size()), [&](int i) { return items[i]; });
}

}  // namespace zv
