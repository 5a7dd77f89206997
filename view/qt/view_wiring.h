// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The waveform view's controls on the main window.
namespace zv {
class WindowHost;

void WireView(WindowHost& w);
}  // namespace zv
