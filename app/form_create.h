#pragma once
#include "model/main_form.h"

namespace zv {

// Puts every shared value of the main window into its start-up state and
// asks the analyser for its versions. The Qt window lays itself out first
// (PlotTop/PlotHeight), then calls this.
void FormCreate(MainForm& f);

// Text of the frequency panel before the first capture.
std::string InitialFrequencyPanel(const MainForm& f);

}  // namespace zv
