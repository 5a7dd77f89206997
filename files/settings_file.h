// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Settings files (.msf and default.dsf): the main window's working settings,
// not a capture. 912 bytes: the 57-byte record below stored 16 times.
//
//   0   1   sample-period index (0..20)
//   1   20  trigger-position box text, CountedText of 20 bytes
//   21  20  depth box text, CountedText of 20 bytes
//   41  5   ticks of "时间", "坐标", "时间+坐标", "起始为0", "起始为触发" (1/0)
//   46  1   "数字滤波" check box
//   47  1   "连续" check box
//   48  1   frequency channel box position (0 = "<None>", 1..16)
//   49  4   view start, signed 32-bit: the X axis minimum, truncated
//   53  4   view end, signed 32-bit: minimum + span, truncated
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/box_texts.h"
#include "model/main_form.h"

namespace zv {

inline constexpr size_t kSettingsRecordSize = 57;
inline constexpr size_t kSettingsRecordCount = 16;
inline constexpr size_t kSettingsFileSize = kSettingsRecordSize * kSettingsRecordCount;  // 912

struct SettingsRecord {
  uint8_t PeriodIndex = 1;
  std::string TrigPstText = "8";
  std::string AddrEndText = "512";
  bool StaTime = true, StaCoor = false, StaAll = false, StaZero = false, StaTrig = true;
  bool Filter = false;
  bool Continue = false;
  uint8_t FreqChnIndex = 1;
  int32_t ViewStart = 0;
  int32_t ViewEnd = 16384;
};

// Checks what the window can hold: period index 0..20, frequency channel
// 0..16, box texts the boxes accept with depth 1..512 and trigger position
// below it. Returns TrigPst/AddrEnd of the texts; throws
// FileError("Invalid settings record N, <what is wrong>").
DepthTexts CheckSettingsRecord(const SettingsRecord& r, int number = 1);

std::array<uint8_t, kSettingsRecordSize> EncodeSettingsRecord(const SettingsRecord& r);
// One record: counted texts within their fields, then CheckSettingsRecord.
SettingsRecord DecodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize> bytes, int number = 1);

// 16 copies of the record.
std::vector<uint8_t> EncodeSettingsFile(const SettingsRecord& r);
// All 16 records, every one checked before any is returned. A file of any
// other size than 912 bytes throws FileError.
std::vector<SettingsRecord> DecodeSettingsFile(std::span<const uint8_t> bytes);

// Whole-file read + decode; errors name the file.
std::vector<SettingsRecord> ReadSettingsFile(const std::string& path);

// The record of the window's present state (box selections and texts, menu
// ticks, check boxes, the plot's X axis).
SettingsRecord SettingsFromForm(const MainForm& f);
// Applies the records in order, each as the window always has: period box
// and frequency box selected without their change handling, box texts,
// menu ticks, check boxes, TrigPst/AddrEnd from the texts, the status bar
// refreshed, the X axis set to the stored window; then one redraw is posted
// (it runs after the handler, on the last record's window). Every record is
// checked before the first is applied.
void ApplySettings(MainForm& f, const std::vector<SettingsRecord>& records);

// Where default.dsf lives: $XDG_CONFIG_HOME/zorvane/default.dsf when
// XDG_CONFIG_HOME is an absolute path, else ~/.config/zorvane/default.dsf.
std::string DefaultSettingsPath();

// "保存设置": save dialog ("设置文件(*.msf)", default extension msf), then
// the file written atomically.
void MenuSetSaveClick(MainForm& f);
// "重载设置": open dialog, then the file read, checked and applied.
void MenuSetLoadClick(MainForm& f);
// "保存为默认": writes DefaultSettingsPath(), creating its folder.
void MenuSetDefClick(MainForm& f);
// Start-up: applies DefaultSettingsPath() when it exists; without it only
// the status bar is refreshed.
void MenuLoadDefault(MainForm& f);

}  // namespace zv
