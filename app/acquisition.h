// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture cycle of the main window: Start, the poll timer that reads a
// completed capture back and post-processes it (filter, real-time frequency,
// continuous restart), and the sample-period and frequency-channel boxes.
#include "app/frequency_panel.h"  // UpdateFrequencyPanel
#include "model/main_form.h"

namespace zv {

// Start button: with no device version known, queries the device first;
// without an answer "没有检测到设备，请确保设备已连接！" and the timer stops.
void TbBtnStartClick(MainForm& f);
// Poll timer tick: on completion reads the capture back, filters it when
// ChbFilter is ticked, renews the frequency panel, keeps the capture in the
// history (and continuous mode's folder) and either goes on (ChbContinue:
// ContinueCapturing) or ends the cycle (timer off, LED out).
void TimerPaintTimer(MainForm& f);
// Sample-period box changed: an external clock switches the status bar to
// coordinates; the status bar is refreshed in every case.
void TbCmbFreChange(MainForm& f);
// Frequency channel changed: panel 4 is renewed at once from the capture
// in memory.
void CmbFreqChnChange(MainForm& f);

}  // namespace zv
