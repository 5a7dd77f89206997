// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture a command reads: the program's own .dat file, a sigrok session
// (.sr), a Value Change Dump (.vcd) or raw sample words (.bin, with
// --period), through the program's capture loader.
#include <cstdint>
#include <ostream>
#include <string>

#include "files/capture_loader.h"

namespace zv::cli {

// Reads path (a session file .zvs: its capture, unless a period is given).
// period: --period (no time base = none). What a reader dropped is said
// on notes, one line each. Throws FileError/ConversionError; a file without
// a usable period asks for --period, unless noRate: then it is read without
// one (its rate unknown, as on the external clock).
LoadedCapture LoadCapture(const std::string& path, const SampleRate& period, std::ostream& notes, bool noRate = false);

// Saves lc as a capture file (.dat) with its box texts, atomically.
void SaveCapture(const LoadedCapture& lc, const std::string& path);
// The tables of a channel settings file (.csf) and the trigger words of a
// trigger settings file (.tst).
void LoadChannelFile(const std::string& path, ChannelTable& t);
void LoadTriggerFile(const std::string& path, TriggerWords& t);

}  // namespace zv::cli
