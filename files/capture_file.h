// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture data file (.dat): a whole capture with the sample-period
// index, the trigger-position and depth box texts, the channel and bus
// tables, the trigger words and the whole sample memory. 1,049,281 bytes,
// little-endian, no header:
//
//   0     1        sample-period index (0..20, the period box's entries)
//   1     5        trigger-position box text, CountedText of 5 bytes
//   6     5        depth box text, CountedText of 5 bytes
//   11    16 x 43  channel records, channel 1 first:
//                    0 ChnName (CountedText 20), 20 ChnValid, 21 GrpChnCount,
//                    22 GrpName (CountedText 20), 42 ChnGrp
//   699   2 x 3    TrigEnMask, TrigPrevMask, TrigNowMask
//   705   2 x 524288  SampleBuf, every word whatever the depth
//
// Plain functions over bytes and a plain struct: the window (through
// FromForm / ApplyCaptureFile) and the command-line tool share them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/box_texts.h"
#include "model/capture_state.h"
#include "model/main_form.h"
#include "model/sample_period.h"

namespace zv {

inline constexpr size_t kCaptureFileSize = 1049281;
inline constexpr size_t kCaptureRecordOffset = 11;
inline constexpr size_t kCaptureRecordSize = 43;
inline constexpr size_t kCaptureMasksOffset = 699;
inline constexpr size_t kCaptureSamplesOffset = 705;

// Everything a capture data file holds. Texts are UTF-8.
struct CaptureFile {
  uint8_t PeriodIndex = kDefaultPeriodIndex;  // entry of kSamplePeriods
  std::string TrigPstText = "8";              // trigger position, K samples
  std::string AddrEndText = "512";            // depth, K samples
  ChannelTable Channels;
  TriggerWords Trigger;
  std::vector<uint16_t> SampleBuf = std::vector<uint16_t>(kSampleWords, 0);  // all 524288 words
};

// Checks every value the capture state must hold: period index 0..20, the
// box texts (CheckDepthTexts), ChnValid 0 or 1, bus numbers 0..16, every
// bus with members named
// and inside the bus list (no empty name before it), 524288 samples.
// Returns the trigger position and last sample index the texts give;
// throws FileError("Invalid capture file, <what is wrong>").
DepthTexts CheckCaptureFile(const CaptureFile& file);

// The member count of each bus (GrpChnCount) as ChnGrp gives it. Readers
// take the counts from the members and writers store these, whatever
// GrpChnCount held.
std::array<uint8_t, kChannels> BusMemberCounts(const std::array<uint8_t, kChannels>& chnGrp);

// The file's bytes, checked as CheckCaptureFile does; a wrong size or a
// counted text longer than its field throws FileError too.
CaptureFile DecodeCaptureFile(std::span<const uint8_t> bytes);
// The same, its errors naming path.
CaptureFile DecodeCaptureFile(std::span<const uint8_t> bytes, const std::string& path);
// The 1,049,281 bytes (padding zero; texts cut to whole code page 936
// characters that fit). Stores the texts as they stand, checked or not.
std::vector<uint8_t> EncodeCaptureFile(const CaptureFile& file);

// Whole-file read + decode / encode + atomic write. Errors name the file.
CaptureFile ReadCaptureFile(const std::string& path);
void WriteCaptureFile(const std::string& path, const CaptureFile& file);

// What the window would save: the sample period of the capture in memory
// (its entry; the period box's selection while nothing was captured or
// opened, 0 when it has none), the box texts as they stand, the tables,
// trigger words, the memory's first 512K words.
CaptureFile FromForm(const MainForm& f);
// The capture the file holds (AddrEnd, TrigPst, tables, trigger words,
// samples, the period of its entry). Checks first; the samples are moved
// out of a file given as an rvalue.
Capture CaptureOfFile(CaptureFile file);

}  // namespace zv
