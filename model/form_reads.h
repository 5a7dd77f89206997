#pragma once
// Reads of the main window's controls that several parts share.
#include "model/main_form.h"

namespace zv {

// SamplePeriodNs from the sample-period box, Cursor1Pos/Cursor2Pos from the
// drawn cursor lines. Throws ConversionError for an external-clock item
// (nothing changes then).
void ReadPeriodAndCursors(MainForm& f);

}  // namespace zv
