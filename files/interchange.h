// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Captures that come from other tools (sigrok session files, Value Change
// Dumps, raw sample words): what their readers give, and how such a capture
// becomes a Capture. The readers take every sample and at most 16 channels,
// and say which channels they left out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/capture_state.h"
#include "model/errors.h"
#include "model/sample_store.h"

namespace zv {

// A file that gives no sample period (raw words, a session without a
// rate): ImportOptions::Rate would give one. Shown as any other file error.
class NoSamplePeriod : public FileError {
 public:
  using FileError::FileError;
};

struct ImportOptions {
  // Sample period to use instead of the file's rate (a BIN file has none; a
  // session without a rate needs one); no time base = take it from the file.
  SampleRate Rate;
  // The most bytes the samples may take; 0: the memory the system has
  // available. A capture that needs more is refused before it is read.
  uint64_t MemoryLimit = 0;
  // A file without a rate (.bin, a session with none or "0 Hz") is read
  // without one, its samples counted only (as on the external clock),
  // rather than refused.
  bool NoRate = false;
  // Threads that unpack a session's members side by side (0: one a core).
  unsigned Threads = 0;
};

struct ImportedCapture {
  SampleStore Samples;                           // bit i = channel i+1; at least one word
  SampleRate Rate;                               // sample period, exact
  int Channels = 0;                              // channels taken from the file, 1..16
  std::array<std::string, kChannels> Names;      // UTF-8, "" for channels the file has not
  std::array<std::string, kChannels> FullNames;  // the same as the file names them, uncut
  int ChannelsInFile = 0;
  std::vector<std::string> LeftOut;  // names of the channels past the 16th, in file order
  // What the reader left out, one sentence each (the channels past 16).
  std::vector<Said> Notes;
};

// The most bytes the samples may take: options.MemoryLimit, or the memory
// the system has available.
uint64_t SampleMemory(const ImportOptions& options);
// Refuses (FileError naming the samples, the size needed and the size there
// is) samples samples that need bytes bytes (what their store costs, or a
// bound on it) when they do not fit in SampleMemory(options).
void CheckSamplesFit(uint64_t samples, uint64_t bytes, const ImportOptions& options);
// The note on channels a file has beyond the 16 taken: "the file has 20
// signals; left out: 17 a, 18 b, 19 c, 20 d" (at most 8 named).
Said LeftOutNote(const ImportedCapture& in, const char* what);

// Rates as sigrok writes them: "8 MHz", "200 kHz", "12.5 kHz", "100".
struct Rate {
  uint64_t Num = 0;  // Hz = Num / Den
  uint64_t Den = 1;
};
// Parses a rate text; throws FileError naming the text when it is none.
Rate ParseRate(std::string_view text);
// The rate as sigrok writes it ("50 MHz", "200 kHz", "100 Hz").
std::string RateText(uint64_t hz);
// The sample period of a rate, exact; throws FileError naming the rate as
// text for a rate of 0, one whose period is longer than 4294967295 ns or
// one whose period is under 1 ps.
SampleRate RateOf(const Rate& rate, std::string_view text);
// The same check of a period from elsewhere (what names the file's period).
SampleRate CheckedPeriod(const SampleRate& period, std::string_view what);

// A period text for --period: "20ns", "1us", "125 ns", "5ms", "62.5ns", or a
// rate "16MHz", "12 MHz", "200kHz", at least 1 ps and at most 4294967295 ns.
// Throws ConversionError for anything else.
SampleRate ParsePeriodText(std::string_view text);
// A period as text: "20ns", "1us", "125ns", "10ms", "62.5ns".
std::string PeriodText(const SampleRate& period);
// The rate and period as a message names them: "16 MHz (62.5ns)".
std::string RateAndPeriodText(const SampleRate& period);

// Raw little-endian 16-bit sample words (the BIN export); needs a period.
ImportedCapture ReadRawWords(const std::vector<uint8_t>& bytes, const ImportOptions& options);

// An imported capture as a capture of the file: every sample (one shorter
// than the analyser's memory has the rest of the memory zero), AddrEnd,
// channel names (channels in the file shown, the others hidden), no buses,
// no trigger words, trigger position 0, the exact period. wholeK: the depth
// is rounded up to whole K samples, the last sample repeated (the window's
// depth box counts in K). The samples are moved out of in.
Capture CaptureOfImport(ImportedCapture&& in, bool wholeK);

// Cuts a name from another tool to what the channel dialog and the capture
// file hold (8 characters, no control characters); a leading "NN." of
// channel (0-based) as our own exports write it is dropped.
std::string ImportedName(std::string_view name, int channel);

// The name of channel i (0-based) in the label column: "03.Name".
std::string ChannelLabelName(const ChannelTable& t, int i);

}  // namespace zv
