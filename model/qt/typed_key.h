// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The character a key press types into a number box, as its key filter
// (NumberBoxKeyAccepted) sees it: backspace and Enter by key, else the typed
// text. 0 for keys that type nothing (arrows, Delete, Tab ...) and for the
// editing shortcuts with Ctrl or Meta (select all, copy, paste, cut, undo):
// those the box handles itself. A key with Alt that types a character
// (Alt+F types "f") is that character, filtered like any other. Delete and
// Tab go by key: on X11 their events carry the control characters DEL and
// TAB as text, yet they type no character.
#include <QKeyEvent>

#include "model/number_box.h"

namespace zv {

inline char32_t TypedKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
  }
  if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return 0;
  const QList<uint> ucs = e->text().toUcs4();
  return ucs.isEmpty() ? 0 : char32_t(ucs.front());
}

}  // namespace zv
