// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The texts of measurements in a capture's time base: durations as the time
// text of their samples (FormatTime), frequencies by FormatFrequency. On the
// external clock (no time base): durations are counts
// of samples and frequencies are not known.
#include <cstdint>
#include <string>
#include <vector>

#include "model/sample_rate.h"
#include "view/measure.h"

namespace zv {

// "500ns" at 20 ns for 25 samples; "25个采样" on the external clock.
std::string SamplesText(uint64_t samples, const SampleRate& rate);
// high / period as a percentage to a tenth, rounded: "50%", "33.3%".
std::string DutyText(uint64_t high, uint64_t period);

// The lines shown for the pulse under the mouse: channel and level, width,
// period, frequency, duty cycle (and on the external clock a line saying
// that times need a time base).
std::vector<std::string> PulseLines(const Pulse& p, const std::string& channel, const SampleRate& rate);

// Lines as one text, "\n" between them.
std::string JoinLines(const std::vector<std::string>& lines);

// The cells of a channel's line between the cursors.
struct RangeCells {
  std::string Rising, Falling, Frequency, Period, Duty, Shortest, Longest;
};
RangeCells RangeTexts(const RangeStats& r, const SampleRate& rate);

inline constexpr const char* kTextNeedsTimeBase = "外部时钟：以采样计，时间需要时基";

}  // namespace zv
