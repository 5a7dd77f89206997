// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/number_box.h"

namespace zv {

// Classifies one character at a time without seeing the box's text, so "1.2.3" passes key by key.
// NumberBoxKeyAccepted acts on the class, and its result tells whether the character enters the
// text.
NumberKey NumberBoxKey(char32_t key) {
  if (key == kKeyBackspace || key == U'.' || (key >= U'0' && key <= U'9')) return NumberKey::Typed;
  if (key == kKeyEnter || key == U'\n') return NumberKey::Enter;
  return NumberKey::Refused;
}

bool NumberBoxKeyAccepted(char32_t key, MainForm& f, void (*enter)(MainForm&)) {
  switch (NumberBoxKey(key)) {
    case NumberKey::Typed: return true;
    case NumberKey::Enter: enter(f); return false;
    case NumberKey::Refused: break;
  }
  f.ShowMessage(kTextEnterNumber);
  return false;
}

}  // namespace zv
