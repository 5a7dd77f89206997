// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/glitch.h"

namespace zv {

void MenuCheckClick(MainForm& f) { f.ShowMessage(GlitchCountText(CheckGlitches(f.St, false))); }

void MenuFilterClick(MainForm& f) {
  CheckGlitches(f.St, true);
  f.ShowMessage(kTextFilterDone);
  f.RequestRedraw();
}

}  // namespace zv
