// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The trigger settings file (.tst): the three trigger words, 16-bit
// little-endian each (En, Prev, Now), 6 bytes, no header.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "dialogs/trig_set.h"

namespace zv {

inline constexpr size_t kTrigFileSize = 6;

std::array<uint8_t, kTrigFileSize> EncodeTrigFile(const TrigWords& w);
// Exactly 6 bytes; throws FileError (naming path) otherwise.
TrigWords ParseTrigFile(std::span<const uint8_t> bytes, const std::string& path);

void WriteTrigFile(const std::string& path, const TrigWords& w);
TrigWords ReadTrigFile(const std::string& path);

}  // namespace zv
