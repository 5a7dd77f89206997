// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/display_colors.h"

namespace zv {

void SetDefaultColors(MainForm& f) {
  for (int k = 0; k < 6; ++k) f.St.DisplayColor[k] = kDefaultColors[k];
  f.RequestRedraw();
}

void PickColor(MainForm& f, uint8_t slot) {
  // A slot past the array or a missing prompt leaves colours and display untouched.
  if (slot >= f.St.DisplayColor.size() || f.Prompt == nullptr) return;
  const std::optional<TColor> chosen = f.Prompt->PickColor(f.DlgColorLast);
  if (!chosen) return;
  // One last colour serves all slots, so the next dialog opens on it whichever slot is picked.
  f.DlgColorLast = *chosen;
  f.St.DisplayColor[slot] = *chosen;
  f.RequestRedraw();
}

}  // namespace zv
