// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frequency_panel.h"

#include <algorithm>

#include "model/form_reads.h"
#include "model/frequency.h"
#include "model/sample_period.h"

namespace zv {

// Measures the chosen channel's frequency by counting rising edges over the capture, and shows the
// disabled text when no channel or time base allows it.
void UpdateFrequencyPanel(MainForm& f) {
  std::string& panel = f.StbInf.Panel[kPanelFrequency];
  const int item = f.CmbFreqChn.ItemIndex;
  if (item < 1 || item > kChannels || !CaptureRate(f).HasTimeBase()) {
    panel = kTextFreqOff;
    return;
  }
  const SampleRate rate = ReadSamplePeriod(f);
  // Item 0 is "<None>", so channels start at 1: item 3 gives mask 0x0004.
  const EdgeStats edges = RisingEdges(f.St.Cap->Store, f.St.LastSample(), uint16_t(1u << (item - 1)));
  panel = FrequencyPanelText(f.CmbFreqChn.Text(), edges, rate);
}

}  // namespace zv
