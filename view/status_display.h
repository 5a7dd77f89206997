// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Status panels 0 to 3: cursor 1, cursor 2, their distance and the moving
// cursor, as times, sample coordinates or both, from sample 0 or from the
// trigger position; and the "状态" menu that chooses between them.
#include <optional>
#include <string>

#include "model/main_form.h"

namespace zv {

// Rewrites panels 0 to 3 from the marker lines, the menu ticks and the
// capture's sample period (CaptureRate).
void StatusDisplay(MainForm& f);

// Display mode items tick themselves and untick the other two; origin items
// tick themselves and untick the other. Each then calls StatusDisplay.
void MenuStaTimeClick(MainForm& f);
void MenuStaCoorClick(MainForm& f);
void MenuStaAllClick(MainForm& f);
void MenuStaZeroClick(MainForm& f);
void MenuStaTrigClick(MainForm& f);

}  // namespace zv
