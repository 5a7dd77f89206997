// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Markers on the main window: the 标记 dock (解码 → 标记), "在光标处添加标记"
// (key M) at the moving cursor, the plot's context menu (Ctrl and a right
// click without a drag) adding one at the clicked sample, the note of the whole
// capture (解码 → 捕获备注…), and the markers drawn on the plot.
namespace zv {

class MarkerDock;
class WindowHost;

MarkerDock* WireMarkers(WindowHost& w);

}  // namespace zv
