#pragma once
// The real-time frequency panel of the status bar (panel 4) and the routine
// that reads the sample period and the cursor positions for it (and for the
// decoder windows).
#include <string>

#include "app/main_form.h"

namespace zv {

// SamplePeriodNs from the sample-period box, Cursor1Pos/Cursor2Pos from the
// drawn cursor lines. Throws ConversionError for an external-clock item
// (nothing changes then).
void ReadPeriodAndCursors(MainForm& f);

// Status panel 4 from the capture in memory: "频率测量禁止" for "<None>" or
// an external clock, else the measurement of the chosen channel.
void UpdateFrequencyPanel(MainForm& f);

// True for the items "外部上升沿" and "外部下降沿".
bool IsExternalClock(const std::string& periodText);

inline constexpr int kPanelFrequency = 4;
inline constexpr const char* kTextExternalRising = "外部上升沿";
inline constexpr const char* kTextExternalFalling = "外部下降沿";

}  // namespace zv
