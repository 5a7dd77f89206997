// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The real-time frequency panel of the status bar (panel 4).
#include <string>

#include "model/form_reads.h"
#include "model/main_form.h"

namespace zv {

// Status panel 4 from the capture in memory: "频率测量禁止" for "<None>" or
// an external clock, else the measurement of the chosen channel (which sets
// Rate, ReadSamplePeriod; the cursors are left alone).
void UpdateFrequencyPanel(MainForm& f);

inline constexpr int kPanelFrequency = 4;

}  // namespace zv
