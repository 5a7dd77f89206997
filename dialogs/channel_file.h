// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The channel settings file (.csf): 16 records of 42 bytes, channel 1 first,
// 672 bytes, no header. Record i: ChnValid[i] (1 byte), ChnName[i] as a
// counted text of 20 bytes, ChnGrp[i] (1 byte), GrpName[i] as a counted text
// of 20 bytes. The member counts are not stored.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/capture_state.h"

namespace zv {

inline constexpr size_t kChannelRecordSize = 42;
inline constexpr size_t kChannelFileSize = kChannelRecordSize * kChannels;  // 672
inline constexpr size_t kChannelTextField = 20;

std::vector<uint8_t> EncodeChannelFile(const ChannelTable& t);

// Checks the whole file before anything is taken from it: exactly 672 bytes,
// valid flags 0 or 1, text lengths within their fields, bus numbers 0..16,
// every bus member unshown and on a bus that has a name. Throws FileError
// (naming path) otherwise. The member count of every bus is counted from
// the bus numbers, so the counts always match them.
ChannelTable ParseChannelFile(std::span<const uint8_t> bytes, const std::string& path);

void WriteChannelFile(const std::string& path, const ChannelTable& t);
ChannelTable ReadChannelFile(const std::string& path);

}  // namespace zv
