// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads of the main window's controls that several parts share.
#include "model/main_form.h"

namespace zv {

// The sample period of the capture in memory: the period it was taken at or
// its file names, else, with nothing captured or opened yet (or a test
// pattern), the period box's entry. No time base on the external clock.
SampleRate CaptureRate(const MainForm& f);

// The sample-period text of the capture in memory: the entry it was taken
// with, its file's period ("62.5ns"), else, with nothing captured or opened
// yet, the period box's item.
std::string CapturePeriodText(const MainForm& f);

// The sample the window's times count from: 0 with "起始为0", else the
// trigger position (the status bar, the decoder pane's tool tips and the
// decoded-data table alike).
int64_t TimeOrigin(const MainForm& f);

// The capture's sample period (CaptureRate) for a figure that needs a time
// base. Throws ConversionError for an external-clock period.
SampleRate ReadSamplePeriod(const MainForm& f);

// ReadSamplePeriod, then the view's Cursor1Pos/Cursor2Pos from the drawn
// cursor lines: the snapshot a decoder window starts from. Throws as
// ReadSamplePeriod does, before anything changes.
SampleRate ReadPeriodAndCursors(MainForm& f);

}  // namespace zv
