// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Colour values as the program stores them: red in the lowest byte, then
// green, then blue (0x00BBGGRR).
#include <cstdint>

namespace zv {

using TColor = uint32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }
constexpr uint8_t Red(TColor c) { return c & 0xFF; }
constexpr uint8_t Green(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint8_t Blue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
// The caption colour of an active window on the classic desktop.
constexpr TColor clActiveCaption = RGB(0, 84, 227);
// Dotted grid of the data view.
constexpr TColor clPlotGrid = RGB(54, 52, 58);

// Default colour of each display colour slot (channel rows, bus rows,
// cursor 1, cursor 2, moving cursor, trigger line).
constexpr TColor kDefaultColors[6] = {clLime, clAqua, clFuchsia, clBlue, clTeal, clRed};

}  // namespace zv
