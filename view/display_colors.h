#pragma once
// The six display colour slots: the colour menu's dialog and the defaults.
#include <cstdint>

#include "app/main_form.h"

namespace zv {

// Default colour of each slot (channel rows, bus rows, cursor 1, cursor 2,
// moving cursor, trigger line).
constexpr TColor kDefaultColors[6] = {clLime, clAqua, clFuchsia, clBlue, clTeal, clRed};

// Writes the six defaults and posts the redraw message.
void SetDefaultColors(MainForm& f);
// Shows the colour dialog on the colour last confirmed in it; when confirmed
// the slot takes the colour and the redraw message is posted, when cancelled
// nothing changes.
void PickColor(MainForm& f, uint8_t slot);

}  // namespace zv
