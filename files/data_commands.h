// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "打开" and "保存数据" (menu and tool bar): the capture data file through the
// window's file dialogs.
#include <string>

#include "files/capture_loader.h"
#include "model/main_form.h"

namespace zv {

// Save dialog ("数据文件(*.dat)", default extension dat); the capture as
// FromForm gives it, written atomically. Cancel: nothing happens. A capture
// at a period the file cannot name (a file's 62.5 ns) is refused first with
// DatRateMessage, one longer than the analyser's memory with
// DatLengthMessage, no dialog shown.
void SaveData(MainForm& f);
// "数据文件(*.dat)只能记录采样周期框的21档，不能保存采样率为16 MHz (62.5ns)的采集：…"
std::string DatRateMessage(const SampleRate& rate);
// "数据文件(*.dat)只能记录分析仪的524288个采样，不能保存2097152个采样的采集：…": a
// capture longer than the analyser's memory is refused the same way.
std::string DatLengthMessage(SamplePos samples);
// Open dialog, then OpenDataFile. Cancel: nothing happens.
void OpenData(MainForm& f);
// Reads, checks and applies one capture file (a file named on the command
// line or dropped on the window comes here too). A file that cannot be read
// or holds values the capture state cannot hold throws FileError naming the
// file and what is wrong; nothing changes then.
void OpenDataFile(MainForm& f, const std::string& path);

// A loaded capture into the window: the capture state takes its samples,
// depth, trigger position, tables, trigger words and period (the cursors
// stay); the period box shows its entry, or its file's period as the box's
// extra entry (SyncPeriodBox; without the box's change handling), the
// trigger-position and depth boxes its texts; the redraw is posted. The
// capture's samples move out of c.
void ApplyLoadedCapture(MainForm& f, LoadedCapture& c);

}  // namespace zv
