#pragma once
// The label column left of the plot: a name label and a value label beside
// every display row, showing the row's value at one sample.
#include <cstdint>

#include "model/main_form.h"

namespace zv {

// Lays the label column out from the channel and bus tables and shows the
// values at sample position.
void ValueDisplay(MainForm& f, uint32_t position);

// Top of the labels of display row k (0 = top) for the plot's geometry.
constexpr int LabelTop(int plotTop, int plotHeight, int k) { return plotTop + ((plotHeight - 58) * (2 * k + 1)) / 32; }

}  // namespace zv
