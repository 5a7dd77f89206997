// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window's central area: the plot right of the label column, the
// scroll bar under it. TFrmMain::LayOut places them; the window's minimum
// size counts on the same figures.
namespace zv {

inline constexpr int kScrollBarHeight = 17;
// Between the plot and the bottom of the central area: the scroll bar's
// height, kScrollBarGap above it and the rest below it.
inline constexpr int kBelowPlot = kScrollBarHeight + 6;
inline constexpr int kScrollBarGap = 2;
// Kept free right of the plot.
inline constexpr int kPlotRightMargin = 20;
// The narrowest and lowest the plot is laid out.
inline constexpr int kPlotMinSide = 100;

}  // namespace zv
