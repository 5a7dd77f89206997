// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form_create.h"

#include <algorithm>

#include "files/settings_file.h"
#include "model/errors.h"
#include "model/frequency.h"
#include "view/display_colors.h"
#include "view/paint.h"
#include "view/value_display.h"

namespace zv {

std::string InitialFrequencyPanel(const MainForm& f) {
  if (f.CmbFreqChn.ItemIndex == 0) return kTextFreqOff;
  return f.CmbFreqChn.Text() + "频率: 0Hz";
}

void FormCreate(MainForm& f) {
  CaptureState& s = f.St;
  s.AddrEnd = kSampleWords - 1;
  f.SbLogic.Min = 0;
  f.SbLogic.Max = 0;
  s.Cap = EmptyCapture();  // an empty memory: nothing to derive from it yet

  // Every row a flat line at its baseline across the default window.
  for (int i = 0; i < kChannels; ++i) {
    auto& c = f.PlotLogic.Channel[i];
    c.Clear();
    c.AddXY(0, RowLowY(i));
    c.AddXY(16384, RowLowY(i));
  }
  SetDefaultColors(f);
  f.View.ViewStart = 0;
  f.View.ViewEnd = 16384;
  f.PlotLogic.Channel[PlotModel::kTriggerLine].Color = s.DisplayColor[kSlotTrigger];
  s.TrigPst = 8192;
  PlotTrig(f, s.TrigPst);
  f.PlotLogic.Channel[PlotModel::kCursor1Line].Color = s.DisplayColor[kSlotCursor1];
  f.PlotLogic.Channel[PlotModel::kCursor2Line].Color = s.DisplayColor[kSlotCursor2];
  f.PlotLogic.Channel[PlotModel::kMoveCursorLine].Color = s.DisplayColor[kSlotMoveCursor];
  f.StbInf.Panel = {"Cursor1", "Cursor2", "DeltaCursor", "CursorNow", "Frequency", "Status"};

  for (int k = 0; k < kChannels; ++k) {
    s.ChannelLabel[k].Left = 5;
    s.ValueLabel[k].Left = s.ChannelLabel[0].Left + 90;
  }
  s.Channels = ChannelTable{};
  s.Trigger = TriggerWords{};
  f.EdtTrigPst.Text = std::to_string(s.TrigPst / 1024);
  f.EdtAddrEnd.Text = std::to_string((s.AddrEnd + 1) / 1024);
  ValueDisplay(f, 0);
  // default.dsf may change any value set above; when applying it fails the
  // error is shown and start-up goes on (the vendor header, LED, masks and
  // the version query still follow).
  if (f.Prompt) Guarded(*f.Prompt, [&] { MenuLoadDefault(f); });
  else {
    try {
      MenuLoadDefault(f);
    } catch (const PlatformError&) {}
  }

  s.VendorSetup = kVendorSetup;
  f.StbInf.Panel[4] = InitialFrequencyPanel(f);
  f.LEDWork = false;
  s.BusLabelCount = 0;
  s.ActiveRow = 0;
  for (int i = 0; i < kChannels; ++i) s.RowMask[i] = uint16_t(1u << i);
}

}  // namespace zv
