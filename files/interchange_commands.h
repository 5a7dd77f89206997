// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's commands for the files of other tools: "导出" → "VCD格式" and
// "sigrok格式", and "导入" of a sigrok session (.sr) or a VCD file (.vcd).
#include <string>

#include "model/main_form.h"
#include "model/prompter.h"

namespace zv {

inline FileDialogRequest VcdFileDialog() { return {"VCD文件(*.vcd)", "vcd", "", ""}; }
inline FileDialogRequest SigrokFileDialog() { return {"sigrok会话文件(*.sr)", "sr", "", ""}; }
inline FileDialogRequest ImportFileDialog() { return {"sigrok会话、VCD或BIN文件(*.sr *.vcd *.bin)", "sr", "", ""}; }

// Save dialog, then the capture in memory (samples 0..AddrEnd at the
// capture's sample period) written atomically. Cancel: nothing happens.
void ExportVcd(MainForm& f);
void ExportSigrok(MainForm& f);

// Open dialog, then ImportFile. Cancel: nothing happens.
void ImportCapture(MainForm& f);
// Reads a session, VCD or BIN file (by its extension, else its first
// bytes; raw words at the period box's period) at whatever rate it names:
// the capture state holds the samples (depth rounded up to whole K) at the
// exact rate, the channels of the file (shown, named), no buses and no
// trigger; the period box shows the rate's entry, or the rate's period as
// its extra entry (SyncPeriodBox); the plot is redrawn. A damaged file
// throws FileError naming the file (nothing changes then).
void ImportFile(MainForm& f, const std::string& path);
// A file named on the command line or dropped on the window: a session,
// VCD or BIN file by its extension goes to ImportFile, anything else opens
// as a capture data file (OpenDataFile).
void OpenCaptureFile(MainForm& f, const std::string& path);

inline constexpr const char* kTextBinNeedsPeriod = "BIN文件不含采样周期：请先在采样周期框选择10ns至10ms的一档";

}  // namespace zv
