// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Capture files (.dat) for the command-line tool, through files/capture_file.
#include <algorithm>

#include "cli/load.h"
#include "files/capture_file.h"
#include "files/interchange.h"
#include "model/errors.h"

namespace zv::cli {

void SaveCapture(const LoadedCapture& lc, const std::string& path) {
  const CaptureState& st = *lc.St;
  const int entry = PeriodIndexOf(lc.Cap());
  if (entry < 0) {
    const std::string rate = lc.Rate().HasTimeBase() ? RateAndPeriodText(lc.Rate()) : lc.PeriodText;
    throw FileError("a capture file (.dat) can name only the period box's 21 periods, and " + rate +
                    " is none of them (export it as sr, vcd, csv or bin): " + path);
  }
  if (st.AddrEnd >= kSampleWords) {
    throw FileError("a capture file (.dat) holds the analyser's 524288 samples, and the capture has " +
                    std::to_string(st.AddrEnd + 1) + " (export it as sr, vcd, csv or bin): " + path);
  }
  CaptureFile f;
  f.PeriodIndex = uint8_t(entry);
  f.TrigPstText = lc.TrigText;
  f.AddrEndText = lc.DepthText;
  f.Channels = st.Channels;
  f.Trigger = st.Trigger;
  st.Cap->Read(0, std::span<uint16_t>(f.SampleBuf.data(), size_t(std::min<SamplePos>(st.Cap->Held(), kSampleWords))));
  // A capture of another tool ends inside its last K: the file's depth
  // counts whole K, so the last sample is repeated up to it.
  const size_t n = size_t(st.AddrEnd) + 1;
  const size_t whole = std::min<size_t>((n + 1023) / 1024 * 1024, kSampleWords);
  std::fill(f.SampleBuf.begin() + long(n), f.SampleBuf.begin() + long(whole), st.Cap->At(n - 1));
  WriteCaptureFile(path, f);
}

}  // namespace zv::cli
