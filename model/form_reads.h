#pragma once
// Reads of the main window's controls that several parts share.
#include "model/main_form.h"

namespace zv {

struct SamplePeriod;

// The sample period of the capture in memory: the period box's entry it was
// taken with (or its file names), else, with nothing captured or opened yet,
// the entry of the period box's item; nullptr when that item is no entry.
// Every routine that needs the capture's period asks here.
const SamplePeriod* CapturePeriod(const MainForm& f);
// Its text (the period box's item when it is no entry).
std::string CapturePeriodText(const MainForm& f);
// Its length in ns for the routines that measure times. Throws the
// conversion error of its text (PeriodNs) for an external clock.
uint32_t CapturePeriodNs(const MainForm& f);

// SamplePeriodNs from the capture's sample period (CapturePeriodNs); the
// cursors are left alone. Throws ConversionError for an external-clock
// period (nothing changes then).
void ReadSamplePeriod(MainForm& f);

// ReadSamplePeriod, then Cursor1Pos/Cursor2Pos from the drawn cursor lines:
// the snapshot a decoder window starts from. Throws as ReadSamplePeriod
// does, before anything changes.
void ReadPeriodAndCursors(MainForm& f);

}  // namespace zv
