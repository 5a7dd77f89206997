// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Session files (.zvs): the work on a capture kept in one file. A sigrok
// session archive (members "version", "metadata", "logic-1-1": every sample
// at the capture's rate, readable by sigrok's tools) with one member of our
// own, "zorvane/session.ini" (a SessionText): the exact period, the channel
// table, the decoders with their hidden rows, the view window and cursors,
// the markers, the capture's note and the decoded-data table's filter.
// docs/session-file.md describes the layout. Sections and keys this program
// does not know (a newer one wrote them) are kept and written back on save;
// a session of a newer version is refused.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/capture_loader.h"
#include "files/session_text.h"
#include "model/markers.h"
#include "model/view_state.h"

namespace zv {

inline constexpr int kSessionVersion = 1;
inline constexpr const char* kSessionMember = "zorvane/session.ini";

// A decoder setup of the window: its line (DecoderChoice's ChoiceText) and
// the rows hidden, as (decoder of the stack, row).
struct SessionDecoder {
  std::string Setup;
  std::vector<std::pair<uint32_t, uint32_t>> HiddenRows;
  bool operator==(const SessionDecoder&) const = default;
};

// The decoded-data table's filter: the decoder and row chosen (their
// titles as the boxes show them; "" for all) and the search text.
struct SessionTableFilter {
  std::string Decoder;
  std::string Row;
  std::string Search;
  bool operator==(const SessionTableFilter&) const = default;
};

// What a session holds besides the capture.
struct SessionState {
  std::vector<SessionDecoder> Decoders;
  ViewState View;
  SamplePos MovingCursor = 0;
  std::vector<Marker> Markers;
  std::string CaptureNote;
  SessionTableFilter Table;
  // Sections and keys of a newer program, written back on save.
  SessionText Unknown;
};

struct SessionFile {
  LoadedCapture Capture;  // every sample at the exact period, the saved tables
  SessionState State;
};

// The archive of the capture in st (samples 0..AddrEnd, its channel table,
// trigger words and position) at rate (no time base: the external clock).
std::vector<uint8_t> WriteSessionFile(const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                                      const SessionState& s);
// The same with members of our own after the session's (name, bytes).
std::vector<uint8_t> WriteSessionFile(const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                                      const SessionState& s,
                                      const std::vector<std::pair<std::string, std::string>>& extra);
// Reads a session whole and checks every value before it gives anything.
// Throws FileError naming what is wrong: not an archive, no session member
// (a plain sigrok session), a newer version, a damaged value or member.
// memoryLimit: the most bytes the samples may take (0: the memory there is).
// path: what the capture's Path names.
SessionFile ReadSessionFile(std::span<const uint8_t> bytes, uint64_t memoryLimit = 0, const std::string& path = {});

// Path versions: the file read whole (the message names it), and written
// through WriteFileAtomically.
SessionFile LoadSessionFile(const std::string& path, uint64_t memoryLimit = 0);
void SaveSessionFile(const std::string& path, const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                     const SessionState& s);

// True for a name ending in ".zvs" (any case).
bool IsSessionFileName(const std::string& path);

}  // namespace zv
