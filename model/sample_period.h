// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 21 entries of the sample-period box: every reader of the box (start
// packet, status-bar times, frequency panel, decoders) looks its text up here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct SamplePeriod {
  std::string_view Text;  // the box's item
  uint32_t Count;         // the number in the text (0 for the external clock)
  std::string_view Unit;  // "ns", "us", "ms" ("" for the external clock)
  uint32_t Ns;            // the period in ns (0 for the external clock)
  uint32_t Divider;       // start packet field: 10 ns units, or an external-clock code
  bool External;          // sampled on the edges of the external clock
};

inline constexpr std::string_view kTextExternalRising = "外部上升沿";
inline constexpr std::string_view kTextExternalFalling = "外部下降沿";

inline constexpr std::array<SamplePeriod, 21> kSamplePeriods{{
    {"10ns", 10, "ns", 10, 1, false},
    {"20ns", 20, "ns", 20, 2, false},
    {"50ns", 50, "ns", 50, 5, false},
    {"100ns", 100, "ns", 100, 10, false},
    {"200ns", 200, "ns", 200, 20, false},
    {"500ns", 500, "ns", 500, 50, false},
    {"1us", 1, "us", 1000, 100, false},
    {"2us", 2, "us", 2000, 200, false},
    {"5us", 5, "us", 5000, 500, false},
    {"10us", 10, "us", 10000, 1000, false},
    {"20us", 20, "us", 20000, 2000, false},
    {"50us", 50, "us", 50000, 5000, false},
    {"100us", 100, "us", 100000, 10000, false},
    {"200us", 200, "us", 200000, 20000, false},
    {"500us", 500, "us", 500000, 50000, false},
    {"1ms", 1, "ms", 1000000, 100000, false},
    {"2ms", 2, "ms", 2000000, 200000, false},
    {"5ms", 5, "ms", 5000000, 500000, false},
    {"10ms", 10, "ms", 10000000, 1000000, false},
    {kTextExternalRising, 0, "", 0, 0x000000, true},
    {kTextExternalFalling, 0, "", 0, 0xFFFFFF, true},
}};

inline constexpr int kDefaultPeriodIndex = 1;  // "20ns"

// The entry of a box text, or nullptr for a text that is none of them.
const SamplePeriod* FindSamplePeriod(std::string_view text);
// Index 0..20 of a box text, or -1.
int SamplePeriodIndex(std::string_view text);
// The entry whose period is ns (not the external clock), or nullptr.
const SamplePeriod* SamplePeriodOfNs(uint64_t ns);

// True for the external-clock entries.
bool IsExternalClock(std::string_view text);

// The period in ns of a box text for the routines that measure times. A text
// that holds no period (the external-clock entries, or anything that is no
// entry) throws the conversion error of the number part as the program has
// always shown it: the text as code page 936 bytes without its last two
// bytes, the "unit" ("外部上升沿" gives "'外部上升' is not a valid integer
// value").
uint32_t PeriodNs(const std::string& text);

}  // namespace zv
