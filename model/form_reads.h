#pragma once
// Reads of the main window's controls that several parts share.
#include "model/main_form.h"

namespace zv {

// The sample-period text of the capture in memory: the entry it was taken
// with (or its file names), else, with nothing captured or opened yet, the
// period box's item.
std::string CapturePeriodText(const MainForm& f);

// SamplePeriodNs from the capture's sample period (CapturePeriodText); the
// cursors are left alone. Throws ConversionError for an external-clock
// period (nothing changes then).
void ReadSamplePeriod(MainForm& f);

// ReadSamplePeriod, then Cursor1Pos/Cursor2Pos from the drawn cursor lines:
// the snapshot a decoder window starts from. Throws as ReadSamplePeriod
// does, before anything changes.
void ReadPeriodAndCursors(MainForm& f);

}  // namespace zv
