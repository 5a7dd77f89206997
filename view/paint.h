// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Laying the display rows out and drawing a window of the sample memory into
// the main window's plot: channel rows, bus rows (two crossing lines), the
// value labels over constant stretches and the trigger line.
#include <cstdint>

#include "model/main_form.h"

namespace zv {

// Plot geometry: display row r (0 = top) spans y = 30 - 2r .. 32 - 2r; low
// level at 30.5 - 2r, high level at 31.5 - 2r.
constexpr double RowLowY(int r) { return 30.5 - 2.0 * r; }

// Draws the window [start, end] (start < end <= the memory's words), rebuilds
// RowMask and the value labels, sets the scroll range and the X axis.
void Paint(MainForm& f, SamplePos start, SamplePos end);
// Redraws the trigger-position line (plot channel 32).
void PlotTrig(MainForm& f, SamplePos position);
// One value label over the stretch [startX, endX] of the row counted from the
// bottom, when the stretch is wide enough for its digits.
void AddBusLabel(MainForm& f, uint8_t row, uint16_t value, double startX, double endX, uint8_t width);
// Frees every value label.
void ClearBusLabels(MainForm& f);

// Hexadecimal digits of a value label for a bus of the given width in bits.
constexpr int LabelDigits(uint8_t width) { return width == 0 ? 1 : (width - 1) / 4 + 1; }
// The narrowest stretch (in samples) that holds a label of that many digits
// in the painted window.
double LabelMinStretch(const ViewState& view, int digits);

}  // namespace zv
