// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "model/main_form.h"

namespace zv {

// Puts every shared value of the main window into its start-up state. The
// Qt window lays itself out first (PlotTop/PlotHeight), then calls this;
// the last step of the start-up, the version query (QueryVersion), it runs
// right after it is first shown, so that it appears at once even when the
// query has to wait for an analyser that is not attached.
void FormCreate(MainForm& f);

// Text of the frequency panel before the first capture.
std::string InitialFrequencyPanel(const MainForm& f);

}  // namespace zv
