// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sigrok session files (.sr, as PulseView and sigrok-cli save and open
// them): a zip archive with the members "version" ("2"), "metadata" (an
// ini text naming the rate, the unit size and the channels) and the logic
// data "logic-1" or "logic-1-1", "logic-1-2", ... (samples of unitsize
// little-endian bytes, channel k = bit k). Written and read through libzip.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/interchange.h"
#include "model/capture_state.h"

namespace zv {

// The session file of samples 0..AddrEnd: 16 channels named as in the label
// column ("03.Channel"), unit size 2, the rate of the period in whole Hz as
// sigrok keeps it (none for the external clock). A rate whose whole Hz
// would give another period (to the picosecond) is refused with FileError,
// as is a period under 1 ps. The bytes of the archive.
std::vector<uint8_t> WriteSigrokSession(const CaptureState& st, const SampleRate& rate);
// The same archive with members of our own after sigrok's (name, bytes):
// sigrok's tools read such an archive as the session it holds.
std::vector<uint8_t> WriteSigrokSession(const CaptureState& st, const SampleRate& rate,
                                        const std::vector<std::pair<std::string, std::string>>& extra);

// The same written to a file atomically as it is made: the words deflated
// from the capture a piece at a time, never held whole (FileError naming
// the reason).
void WriteSigrokSessionFile(const std::string& path, const CaptureState& st, const SampleRate& rate,
                            const std::vector<std::pair<std::string, std::string>>& extra = {});

// The whole of member name of an archive, nothing when it has none. Throws
// FileError for bytes that are no archive, a damaged member or one larger
// than limit.
std::optional<std::string> ReadSigrokMember(std::span<const uint8_t> bytes, const std::string& name, size_t limit);

// Reads a session: the first 16 logic channels and every sample; the period
// from the metadata's samplerate (or options.Rate). The members' sizes are
// summed before any is unpacked, and samples that would not fit in
// options.MemoryLimit are refused; members are read in pieces, each to its
// end and its checksum checked ("CRC error"), so a member that claims one
// size and unpacks to another is refused too. Throws FileError with the
// reason.
ImportedCapture ReadSigrokSession(std::span<const uint8_t> bytes, const ImportOptions& options);

}  // namespace zv
