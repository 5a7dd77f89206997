// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frequency measurement: the average frequency of all 16 channels over the
// decode range, from their rising edges.
#include <array>
#include <cstdint>

#include "decoders/decode_frame.h"

namespace zv {

struct FreqChannel {
  uint64_t FirstEdge = 0;    // first rising edge; RangeStart while none was seen
  uint64_t LastEdge = 0;     // latest rising edge; 0 while none was seen
  uint64_t PeriodCount = 0;  // rising edges seen minus one
  double Hz = 0;             // 0 below three rising edges
};

struct FreqResult : DecodeResult {
  std::array<FreqChannel, 16> Channels{};  // channel c: line c, span entry c
};

// Lines "01.Channel：1000Hz" ... "16.Channel：0Hz" (FormatFrequency, or "0Hz"
// below three rising edges); entry c = (FirstEdge, LastEdge) of channel c.
// Throws std::invalid_argument for a sample period of 0.
FreqResult MeasureFrequencies(const DecodeInput& in);
// The same into r, reusing its storage (a window decoding again and again
// allocates once). r is untouched when the decode throws.
void MeasureFrequencies(const DecodeInput& in, FreqResult& r);

}  // namespace zv
