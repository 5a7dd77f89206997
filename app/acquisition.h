#pragma once
// The capture cycle of the main window: Start, the poll timer that reads a
// completed capture back and post-processes it (filter, real-time frequency,
// continuous restart), and the sample-period and frequency-channel boxes.
#include "app/main_form.h"

namespace zv {

// Start button: with no device version known, queries the device first;
// without an answer "没有检测到设备，请确保设备已连接！" and the timer stops.
void TbBtnStartClick(MainForm& f);
// Poll timer tick: on completion reads the capture back, filters it when
// ChbFilter is ticked, renews the frequency panel and either restarts
// (ChbContinue) or ends the cycle (timer off, LED out).
void TimerPaintTimer(MainForm& f);
// SamplePeriodNs from the sample-period box, Cursor1Pos/Cursor2Pos from the
// drawn cursor lines. Throws ConversionError for an external-clock item
// (nothing changes then).
void ReadPeriodAndCursors(MainForm& f);
// Sample-period box changed: an external clock switches the status bar to
// coordinates; the status bar is refreshed in every case.
void TbCmbFreChange(MainForm& f);
// Frequency channel changed: panel 4 is renewed at once from the capture
// in memory.
void CmbFreqChnChange(MainForm& f);

// Status panel 4 from the capture in memory: "频率测量禁止" for "<None>" or
// an external clock, else the measurement of the chosen channel.
void UpdateFrequencyPanel(MainForm& f);

// True for the items "外部上升沿" and "外部下降沿".
bool IsExternalClock(const std::string& periodText);

inline constexpr int kPanelFrequency = 4;
inline constexpr const char* kTextExternalRising = "外部上升沿";
inline constexpr const char* kTextExternalFalling = "外部下降沿";

}  // namespace zv
