#pragma once
// The time text of every figure of a capture that is a time (decoder
// listings, measurements): the exact time in the unit that writes it as a
// whole number.
#include <cstdint>
#include <string>

namespace zv {

// t ns as "ns" when it is 0 or no multiple of 1000, else "us" when no
// multiple of 1000000, else "ms": 140 -> "140ns", 1000 -> "1us",
// 2000000 -> "2ms", 1500 -> "1500ns".
std::string FormatNs(uint64_t ns);

// Time text of a sample index (or a number of samples): FormatNs of
// index * period, exact in 64 bits. 20 ns: 7 -> "140ns", 50 -> "1us",
// 100000 -> "2ms".
inline std::string FormatTime(uint32_t index, uint32_t samplePeriodNs) {
  return FormatNs(uint64_t(index) * samplePeriodNs);
}

}  // namespace zv
