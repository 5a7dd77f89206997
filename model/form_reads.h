#pragma once
// Reads of the main window's controls that several parts share.
#include "model/main_form.h"

namespace zv {

// The sample-period text of the capture in memory: the entry it was taken
// with (or its file names), else, with nothing captured or opened yet, the
// period box's item.
std::string CapturePeriodText(const MainForm& f);

// SamplePeriodNs from the capture's sample period (CapturePeriodText),
// Cursor1Pos/Cursor2Pos from the drawn cursor lines. Throws ConversionError
// for an external-clock period (nothing changes then).
void ReadPeriodAndCursors(MainForm& f);

}  // namespace zv
