// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/main_form.h"

#include "model/sample_period.h"

namespace zv {

// Fills the period and frequency-channel boxes and sets the tool bar's starting values; "<None>"
// takes index 0, so item i is channel i and index 1 selects "01.Channel".
MainForm::MainForm() {
  for (const SamplePeriod& p : kSamplePeriods) TbCmbFre.Items.emplace_back(p.Text);
  TbCmbFre.ItemIndex = kDefaultPeriodIndex;
  CmbFreqChn.Items.push_back("<None>");
  for (int i = 1; i <= kChannels; ++i) {
    CmbFreqChn.Items.push_back((i < 10 ? "0" : "") + std::to_string(i) + ".Channel");
  }
  CmbFreqChn.ItemIndex = 1;
  EdtTrigPst.MaxLength = 3;
  EdtAddrEnd.MaxLength = 3;
  EdtGoto.Text = "0";
}

}  // namespace zv
