// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The overview strip on the main window: under the plot and its panes, shown
// or hidden with 视图 → 概览条 (kept in the settings), redrawn with every
// mirror of the model.
namespace zv {

class OverviewStrip;
class WindowHost;

inline constexpr const char* kOverviewShownKey = "view/overview";

OverviewStrip* WireOverview(WindowHost& w);

}  // namespace zv
