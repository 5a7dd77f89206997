// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An hour-like sigrok session for the benchmarks of long captures: 724,000,768
// samples at 1 MHz, 8 channels (unit size 1), idle but for an I2C read at
// 100 kHz every 0.5 s (SCL channel 0, SDA channel 1), in members of 4 MiB as
// sigrok writes them. Written once into the temporary folder, member by
// member as the archive is closed (never the whole logic data at once).
#include <cstdint>
#include <string>

namespace zv::bench {

inline constexpr uint64_t kHourSamples = 724'000'768;

// The path of the session, written on the first call.
const std::string& HourSession();
// The same samples in members of 1,000,000 bytes: their boundaries off the
// store's blocks.
const std::string& HourSessionOddMembers();

}  // namespace zv::bench
