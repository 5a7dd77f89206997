// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 文件 → 比较…: the capture in memory against a capture file, the 比较 dock,
// and the differences marked on the plot and the overview strip.
namespace zv {

class CompareDock;
class OverviewStrip;
class WindowHost;

// strip: the overview strip that marks the differences (may be null).
CompareDock* WireCompare(WindowHost& w, OverviewStrip* strip);

}  // namespace zv
