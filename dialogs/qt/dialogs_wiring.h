// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The channel and trigger settings dialogs: created once with the main
// window (as its children), opened from the menu "设置".
namespace zv {
class WindowHost;

void WireDialogs(WindowHost& w);
}  // namespace zv
