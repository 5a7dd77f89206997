// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The time text of every figure of a capture that is a time (decoder
// listings, measurements): the exact time in the unit that writes it as a
// whole number.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/sample_rate.h"

namespace zv {

// t ns in "ns" when it is 0 or no multiple of 1000, else in "us" when no
// multiple of 1000000, else in "ms": 140 -> 140 ns, 1000 -> 1 us,
// 2000000 -> 2 ms, 1500 -> 1500 ns.
struct TimeInUnit {
  uint64_t Value;
  std::string_view Unit;
};
constexpr TimeInUnit InTimeUnit(uint64_t ns) {
  if (ns == 0 || ns % 1000 != 0) return {ns, "ns"};
  if (ns % 1000000 != 0) return {ns / 1000, "us"};
  return {ns / 1000000, "ms"};
}

// The text of InTimeUnit: "140ns", "1us", "2ms", "1500ns".
std::string FormatNs(uint64_t ns);

// Time text of a sample index (or a number of samples) at the capture's
// period (SampleRate::TimeText): at a whole-ns period FormatNs of index *
// period, exact in 64 bits (20 ns: 7 -> "140ns", 50 -> "1us", 100000 ->
// "2ms"); at any other the decimal rule (62.5 ns: 20 -> "1.25us").
inline std::string FormatTime(uint64_t index, const SampleRate& rate) { return rate.TimeText(int64_t(index)); }

}  // namespace zv
