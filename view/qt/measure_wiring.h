// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Measurements on the main window: the box beside the mouse over a channel
// row, status panel 3's tool tip and the "测量" dock.
#include <functional>

namespace zv {
class WindowHost;

// Returns what the redraw message does besides redrawing: the capture, the
// channels or the cursors may have changed.
std::function<void()> WireMeasure(WindowHost& w);
}  // namespace zv
