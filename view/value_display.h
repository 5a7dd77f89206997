// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The label column left of the plot: a name label and a value label beside
// every display row, showing the row's value at one sample.
#include <cstdint>
#include <string>

#include "model/main_form.h"
#include "view/plot_layout.h"

namespace zv {

// Lays the label column out from the channel and bus tables and shows the
// values at sample position.
void ValueDisplay(MainForm& f, SamplePos position);

// The name label of a shown channel i (0..15): its number with two digits,
// ".", its name ("08.Channel").
std::string ChannelName(const CaptureState& st, int i);

// The label column: its labels are this tall, and the plot starts at its
// right edge, this far from the window's left.
inline constexpr int kLabelHeight = 16;
inline constexpr int kLabelColumnWidth = 165;

// Top of the labels of display row k (0 = top) for the plot's geometry
// (MainForm's PlotTop and PlotHeight: see SetLabelFrame).
constexpr int LabelTop(int plotTop, int plotHeight, int k) {
  return plotTop + ((plotHeight - PlotMargins::kTop - PlotMargins::kBottom) * (2 * k + 1)) / 32;
}

// Sets the plot's geometry of f for a data view whose top edge lies at
// dataViewTop in the labels' parent and that is dataViewHeight tall: every
// label LabelTop places is then centred on its row's centre line.
inline void SetLabelFrame(MainForm& f, int dataViewTop, int dataViewHeight) {
  f.PlotTop = dataViewTop - kLabelHeight / 2;
  f.PlotHeight = dataViewHeight + PlotMargins::kTop + PlotMargins::kBottom;
}

}  // namespace zv
