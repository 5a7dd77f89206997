// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/acquisition.h"

#include "app/continuous.h"
#include "app/device_commands.h"
#include "app/glitch.h"
#include "model/period_box.h"
#include "model/sample_period.h"
#include "view/status_display.h"

namespace zv {

void TbBtnStartClick(MainForm& f) {
  if (f.St.DeviceDetected()) {
    SendStartCommand(f);
    return;
  }
  QueryVersion(f);
  if (f.St.DeviceDetected()) {
    SendStartCommand(f);
  } else {
    f.ShowMessage(kTextNoDevice);
    f.TimerPaint.Enabled = false;
  }
}

void TimerPaintTimer(MainForm& f) {
  // On completion stops the timer and reads the capture back; the read-back
  // posts the redraw, which runs after this handler: everything below acts
  // on the samples before they are drawn (on the previous ones when the
  // read-back failed).
  const CaptureResult r = PollCapture(f);
  if (r != CaptureResult::Complete && r != CaptureResult::ReadFailed) return;
  if (f.ChbFilter) CheckGlitches(f.St, true);
  UpdateFrequencyPanel(f);
  if (r == CaptureResult::Complete && !KeepCapture(f, NowMs())) return;
  if (f.ChbContinue && r == CaptureResult::Complete) {
    ContinueCapturing(f);
  } else if (f.ChbContinue) {
    SendStartCommand(f);
    if (!ExtraPeriodSelected(f)) f.TimerPaint.Enabled = true;
  } else {
    f.TimerPaint.Enabled = false;
    f.LEDWork = false;
  }
}

void TbCmbFreChange(MainForm& f) {
  if (IsExternalClock(f.TbCmbFre.Text())) MenuStaCoorClick(f);
  StatusDisplay(f);
}

void CmbFreqChnChange(MainForm& f) { UpdateFrequencyPanel(f); }

}  // namespace zv
