// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A capture history in one session file (.zvs): segment 1 is the session's
// capture (sigrok's members, so sigrok's tools and every reader of a session
// read it), segments 2.. are members "zorvane/segment-K" (the samples, 2
// bytes little-endian each), and "zorvane/history.ini" names each segment's
// time, samples, period, clock, trigger position and words, and the segment
// shown. A session without that member is a history of one segment.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/session_file.h"
#include "model/capture_history.h"

namespace zv {

inline constexpr const char* kHistoryMember = "zorvane/history.ini";

struct HistorySegment {
  CapturePtr Cap;
  int64_t TakenMs = 0;  // 0: not known (a plain session)
};

struct HistoryFile {
  SessionFile Session;  // segment 1 and the session's state
  std::vector<HistorySegment> Segments;
  size_t Shown = 0;  // index into Segments
};

// The archive of the history's captures (at least one), its shown one
// marked, with session state s. Throws FileError for an empty history.
std::vector<uint8_t> WriteHistoryFile(const CaptureHistory& h, const SessionState& s);
// Reads it whole and checks every value (as ReadSessionFile does, and each
// segment's size against its samples and the memory there is).
HistoryFile ReadHistoryFile(std::span<const uint8_t> bytes, uint64_t memoryLimit = 0, const std::string& path = {});
HistoryFile LoadHistoryFile(const std::string& path, uint64_t memoryLimit = 0);
void SaveHistoryFile(const std::string& path, const CaptureHistory& h, const SessionState& s);

// Segment k (counting from 1) as a loaded capture, with the box texts.
// Throws FileError for a k the file has not.
LoadedCapture SegmentCapture(const HistoryFile& f, size_t k);

}  // namespace zv
