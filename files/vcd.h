// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Value Change Dump (IEEE 1364 §18) of a capture, for GTKWave, PulseView and
// sigrok-cli, and the reader of such files from other tools.
#include <cstdint>
#include <span>
#include <string>

#include "files/interchange.h"
#include "model/capture_state.h"

namespace zv {

// The dump of samples 0..AddrEnd: one wire per channel shown as a row of its
// own, named as in the label column ("03.Channel"), one vector per bus (the
// highest-numbered member first, as VCD vectors read), in the order of the
// rows. $timescale is the largest 1/10/100 s/ms/us/ns/ps/fs that divides the
// period (62.5 ns: 100 ps) and the time stamps are true times; a period that
// no unit divides (12 MHz) is written in ps with each time rounded; the
// external clock (no time base) gives one nanosecond per sample. The rate is
// also named in a comment, exactly ("at 16 MHz", ", 3ns per sample", "at
// 3/10 Hz"), which the reader uses. A period under 1 ps is refused
// (FileError).
std::string WriteVcd(const CaptureState& st, const SampleRate& rate);
// The same given out a piece at a time, as it is made (a long capture's dump
// is never held whole), and written to a file atomically that way.
class ByteOut;
void WriteVcd(const CaptureState& st, const SampleRate& rate, ByteOut& out);
void WriteVcdFile(const std::string& path, const CaptureState& st, const SampleRate& rate);

// Reads a dump: 1-bit variables become channels in the order of their
// definitions, wider ones one channel per bit (bit 0 first), up to 16. The
// sample period is options.Rate when given, else the rate in our (and
// sigrok's) comment "... at 50 MHz", else the timescale times the greatest
// common divisor of the time stamps, kept exactly; a time stamp between
// samples (a period no time unit divides) goes to the nearest sample. Every
// sample up to the last time stamp is taken; a dump whose samples would not
// fit in options.MemoryLimit is refused. Throws FileError with the reason.
ImportedCapture ReadVcd(std::span<const uint8_t> bytes, const ImportOptions& options);

}  // namespace zv
