// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Opening a capture from a file of any kind the program reads: its own
// capture data files (.dat), sigrok sessions (.sr), Value Change Dumps
// (.vcd) and raw 16-bit sample words (.bin). One routine tells the kind,
// reads the file whole within the size its kind may have, picks the reader
// and gives the capture as a capture state with the texts of the boxes that
// set it. The window's "打开" and "导入" and every command of the
// command-line tool open their files through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/capture_state.h"
#include "model/errors.h"

namespace zv {

enum class CaptureKind { Dat, Sigrok, Vcd, Bin };

// The largest file of another tool that is read whole; the samples it holds
// are checked against the memory there is (LoadOptions::MemoryLimit).
inline constexpr size_t kCaptureReadLimit = size_t(16) << 30;

// The kind by the path's extension (.dat, .sr, .vcd, .bin, any case);
// nothing for any other name.
std::optional<CaptureKind> CaptureKindOfName(const std::string& path);
// The kind by the path's extension, else by the first bytes: a zip archive
// is a session, "$" after blanks a dump, 1,049,281 bytes a capture data
// file; nothing when it is none of them.
std::optional<CaptureKind> CaptureKindOf(const std::string& path, std::span<const uint8_t> bytes);

struct LoadOptions {
  // Sample period for a file that has none (.bin, a session without a
  // rate), or in place of the file's own (a capture data file taken on the
  // external clock, say); no time base = the file's.
  SampleRate Rate;
  // The file is read as this kind whatever its name (the window's "打开"
  // reads capture data files only).
  std::optional<CaptureKind> As;
  // Kinds taken; any other throws FileError. Empty: every kind.
  std::vector<CaptureKind> Accept;
  // The depth of a capture of another tool is rounded up to whole K
  // samples, the last sample repeated (the window's depth box counts in K).
  bool WholeK = false;
  // The most bytes the file and its samples may take; 0: the memory the
  // system has available.
  uint64_t MemoryLimit = 0;
  // A file without a rate is read without one (ImportOptions::NoRate).
  bool NoRate = false;
};

// A capture read from a file.
struct LoadedCapture {
  // A capture state holding the file's Capture (St->Cap: every sample, the
  // exact period, no time base for the external clock) with AddrEnd,
  // TrigPst, the channel and bus tables and the trigger words taken from it.
  // A capture of another tool has its channels shown and named as the file
  // names them, no buses and no trigger.
  std::unique_ptr<CaptureState> St = std::make_unique<CaptureState>();
  CaptureKind Kind = CaptureKind::Dat;
  std::string PeriodText;  // the period box's item, or "62.5ns" for a period the box has not
  // Channel names as the file gives them, uncut (the channel table holds
  // what the label column shows); "" for channels the file has not.
  std::array<std::string, kChannels> FullNames;
  std::string TrigText;  // trigger-position and depth box texts (K samples)
  std::string DepthText;
  // What the reader left out of a wider file, one sentence each.
  std::vector<Said> Notes;

  const Capture& Cap() const { return *St->Cap; }
  const SampleRate& Rate() const { return St->Cap->Rate; }
};

// Makes c the capture lc holds, its depth, trigger position, tables and
// trigger words those of lc's capture state.
void HoldCapture(Capture&& c, LoadedCapture& lc);

// Reads path whole and checks it before it gives anything. Throws
// FileError (NoSamplePeriod when the file has no period the capture can
// use and options.Rate gives none).
LoadedCapture LoadCapture(const std::string& path, const LoadOptions& options = {});

}  // namespace zv
