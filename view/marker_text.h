// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The texts of the 标记 dock: a marker's time from the status bar's origin
// (sample 0 or the trigger, as the 状态 menu chooses) and the distance of two
// markers, as times (coordinates on the external clock).
#include <string>

#include "model/main_form.h"

namespace zv {

std::string MarkerTimeText(const MainForm& f, SamplePos pos);
// "M1 → M2: 1.25us (20)"
std::string MarkerDistanceText(const MainForm& f, const Marker& a, const Marker& b);
// A new marker at the moving cursor; its id.
uint64_t AddMarkerAtMovingCursor(MainForm& f);

}  // namespace zv
