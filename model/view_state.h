// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the window looks at the capture: the window of samples drawn and the
// two cursors, as sample positions of any size. The X axis, the scroll bar
// (whose int positions map onto these) and the decoder pane follow it.
#include "model/capture.h"

namespace zv {

struct ViewState {
  SamplePos ViewStart = 0;    // first sample drawn
  SamplePos ViewEnd = 16384;  // one past the last sample drawn
  // The cursors' samples as a decoder window or a jump last took or set
  // them (the drawn cursor lines are the plot's).
  SamplePos Cursor1Pos = 0;
  SamplePos Cursor2Pos = 0;
};

}  // namespace zv
