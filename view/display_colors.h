// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The six display colour slots: the colour menu's dialog and the defaults.
#include <cstdint>

#include "model/main_form.h"

namespace zv {

// Writes the six defaults and posts the redraw message.
void SetDefaultColors(MainForm& f);
// Shows the colour dialog on the colour last confirmed in it; when confirmed
// the slot takes the colour and the redraw message is posted, when cancelled
// nothing changes.
void PickColor(MainForm& f, uint8_t slot);

}  // namespace zv
