// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keeps the entries of a menu or tool bar in the order of their UiOrder keys,
// with one separator between neighbouring entries of different groups.
#include "model/qt/ui_order.h"

class QAction;
class QWidget;

namespace zv {

// The first entry whose key is greater than order (nullptr: append).
QAction* EntryAfter(const QWidget* container, UiOrder order);
// The entry with exactly this key, or nullptr.
QAction* EntryAt(const QWidget* container, UiOrder order);
// Marks action with its key (for actions another call has inserted).
void SetEntryOrder(QAction* action, UiOrder order);
// Inserts action at its place.
void InsertOrdered(QWidget* container, QAction* action, UiOrder order);
// Puts the separators back between the groups.
void RegroupSeparators(QWidget* container);

}  // namespace zv
