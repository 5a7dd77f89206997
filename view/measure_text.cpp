// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/measure_text.h"

#include <cmath>

#include "model/frequency.h"
#include "model/time_text.h"

namespace zv {

// The external clock is handled first, because a count of samples cannot be turned into a time
// without a period.
std::string SamplesText(uint64_t samples, const SampleRate& rate) {
  if (!rate.HasTimeBase()) return std::to_string(samples) + "个采样";
  return FormatTime(samples, rate);
}

std::string DutyText(uint64_t high, uint64_t period) {
  // No cycle means no ratio, and the return keeps the division below from dividing by zero.
  if (period == 0) return "未知";
  // Adding half the period rounds to the nearest tenth in whole numbers: 1 of 3 gives (1000 + 1) /
  // 3 = 333, shown as "33.3%". A whole percentage such as 500 tenths loses its decimal and reads
  // "50%".
  const uint64_t tenths = (high * 1000 + period / 2) / period;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + "%";
}

namespace {

// cycles whole cycles over span samples.
std::string FrequencyText(uint64_t cycles, uint64_t span, const SampleRate& rate) {
  // With a time base, one cycle over 50 samples of 20 ns lasts 1000 ns, which gives 1e9 / 1000 =
  // 1e6 Hz. The callers pass a span only when there is a whole cycle, so it is not zero.
  if (!rate.HasTimeBase()) return "需要时基";
  // At a unit's step the measurements take the larger unit ("1MHz"; the
  // frequency panel keeps its own "1000KHz").
  std::string text = FormatFrequency(1e9 * double(cycles) / (double(span) * rate.NsF()));
  if (text == "1000KHz") return "1MHz";
  if (text == "1000Hz") return "1KHz";
  return text;
}

std::string WidthText(const Pulse& p, const SampleRate& periodNs) {
  // Only a complete pulse has a real width; for the others Width() would merely count up to the
  // limit of the capture. As complete pulses leave here, a known start below means that the end is
  // missing.
  if (p.Complete()) return SamplesText(p.Width(), periodNs);
  if (p.StartKnown) return "未知（之后无边沿）";
  if (p.EndKnown) return "未知（之前无边沿）";
  return "未知（无边沿）";
}

}  // namespace

std::vector<std::string> PulseLines(const Pulse& p, const std::string& channel, const SampleRate& periodNs) {
  std::vector<std::string> lines;
  lines.push_back(channel + (p.Level ? " 高电平" : " 低电平"));
  lines.push_back("宽度：" + WidthText(p, periodNs));
  // A complete pulse can still have a Period of 0, when no further edge lies on either side of it.
  if (p.Period != 0) {
    lines.push_back("周期：" + SamplesText(p.Period, periodNs));
    lines.push_back("频率：" + FrequencyText(1, p.Period, periodNs));
    lines.push_back("占空比：" + DutyText(p.HighInPeriod, p.Period));
  } else {
    lines.push_back("周期：未知（无完整周期）");
    lines.push_back("频率：未知");
    lines.push_back("占空比：未知");
  }
  if (!periodNs.HasTimeBase()) lines.push_back(kTextNeedsTimeBase);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    // The separator depends on the text so far, so empty lines at the front add no line break.
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

RangeCells RangeTexts(const RangeStats& r, const SampleRate& periodNs) {
  RangeCells c;
  c.Rising = std::to_string(r.Rising);
  c.Falling = std::to_string(r.Falling);
  // Without a whole cycle CycleSpan is 0, and the mean, frequency and duty would have nothing to
  // divide by.
  if (r.Cycles != 0) {
    c.Frequency = FrequencyText(r.Cycles, r.CycleSpan, periodNs);
    // The mean period, to the nearest ns (a period of no whole ns: ps), or
    // tenth of a sample.
    const double samples = double(r.CycleSpan) / r.Cycles;
    if (periodNs.WholeNs()) {
      // Three cycles over 100 samples of 20 ns average 666.67 ns, which becomes 667 ns.
      c.Period = FormatNs(uint64_t(std::llround(samples * periodNs.NsF())));
    } else if (periodNs.HasTimeBase()) {
      // The factor 1000 turns ns into ps before rounding, so the fraction of a ns is kept.
      c.Period = DecimalTimeText(uint64_t(std::llround(samples * periodNs.NsF() * 1000)), false);
    } else {
      c.Period = ShortestDecimal(std::round(samples * 10) / 10) + "个采样";
    }
    c.Duty = DutyText(r.HighInCycles, r.CycleSpan);
  } else {
    c.Frequency = c.Period = c.Duty = "无";
  }
  // With no complete pulse the 0 in Shortest and Longest is only the initial value, not a width.
  c.Shortest = r.Pulses ? SamplesText(r.Shortest, periodNs) : "无";
  c.Longest = r.Pulses ? SamplesText(r.Longest, periodNs) : "无";
  return c;
}

}  // namespace zv
