// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/frequency.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

std::string ShortestDecimal(double v) {
  if (!std::isfinite(v)) return v != v ? "NAN" : (v > 0 ? "INF" : "-INF");
  if (v == 0) return "0";
  // 15 significant digits, then placed by hand so that no exponent appears.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);  // [-]d.dddddddddddddde[+-]XX
  std::string s(buf);
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  int intDigits = exp + 1;  // digits before the decimal point
  if (intDigits <= 0) {
    out = "0." + std::string(size_t(-intDigits), '0') + digits;
  } else if (size_t(intDigits) >= digits.size()) {
    out = digits + std::string(size_t(intDigits) - digits.size(), '0');
  } else {
    out = digits.substr(0, size_t(intDigits)) + "." + digits.substr(size_t(intDigits));
  }
  return negative ? "-" + out : out;
}

namespace {

// A measured frequency is 1e9 * periods / (span * period) worked out in
// floating point; when the exact result is a whole number of the last digit
// shown (30 MHz from three periods over 10 samples at 10 ns) the divisions
// can land a few units of the last place below it (29999999.999999996), and
// a plain cut would then show 29.999MHz. Such a hair is taken as the whole
// number. The hair is far below any real difference: edges lie on whole
// samples, so for a capture of a few million samples a measured value that
// is not whole stays more than 1e-12 of itself away from the next whole
// number, while the rounding of the few operations stays under 1e-15. (Past
// some 10^7 samples a value that close to a whole number shows as it; the
// difference is far below the digits shown.)
constexpr double kHair = 1e-14;

double Cut(double x) {
  const double whole = std::round(x);
  if (whole > x && whole - x <= whole * kHair) return whole;
  return std::trunc(x);
}

// hz above limit by more than a hair (an exact 1000000 Hz computed a hair
// high is still written in KHz).
bool Above(double hz, double limit) { return hz > limit * (1 + kHair); }

}  // namespace

std::string FormatFrequency(double hz) {
  if (Above(hz, 1000000)) return ShortestDecimal(Cut(hz / 1000) / 1000) + "MHz";
  if (Above(hz, 1000)) return ShortestDecimal(Cut(hz) / 1000) + "KHz";
  return ShortestDecimal(Cut(hz * 1000) / 1000) + "Hz";
}

namespace {

// Byte lane i of the result is bit i of the 8-bit index: 8 counters at once.
struct Lanes {
  uint64_t v[256];
  constexpr Lanes() : v() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) v[b] |= uint64_t(1) << (8 * i);
  }
};
constexpr Lanes kLanes;

// First edges: forward until every channel that has one is found. Returns
// the channels with an edge anywhere in the range.
uint16_t FirstEdges(const uint16_t* s, uint64_t begin, uint64_t end, ChannelEdges& ch) {
  uint16_t seen = 0;
  uint16_t all = 0;
  uint16_t prev = s[begin];
  for (uint64_t i = begin + 1; i <= end; ++i) {
    const uint16_t w = s[i];
    const uint16_t rise = uint16_t(~prev & w);
    all |= rise;
    prev = w;
    uint16_t fresh = uint16_t(rise & ~seen);
    if (!fresh) continue;
    seen |= fresh;
    for (; fresh; fresh = uint16_t(fresh & (fresh - 1))) ch[std::countr_zero(unsigned(fresh))].first = i;
    if (seen == 0xFFFF) break;
  }
  return all;
}

// Edge counts: eight byte-wide counters per 64-bit lane, flushed before they
// can overflow.
std::array<uint64_t, 16> EdgeCounts(const uint16_t* s, uint64_t begin, uint64_t end) {
  std::array<uint64_t, 16> count{};
  uint64_t lo = 0, hi = 0;
  const auto flush = [&] {
    for (int c = 0; c < 8; ++c) {
      count[c] += (lo >> (8 * c)) & 0xFF;
      count[c + 8] += (hi >> (8 * c)) & 0xFF;
    }
    lo = hi = 0;
  };
  // Runs of 255 samples, each rise from its two words: no count or word is
  // carried from one sample to the next but the counters.
  for (uint64_t i = begin + 1; i <= end;) {
    const uint64_t stop = std::min(end, i + 254);
    for (; i <= stop; ++i) {
      const uint16_t rise = uint16_t(~s[i - 1] & s[i]);
      lo += kLanes.v[rise & 0xFF];
      hi += kLanes.v[rise >> 8];
    }
    flush();
  }
  return count;
}

// Last edges: backward until every channel with an edge is found.
void LastEdges(const uint16_t* s, uint64_t begin, uint64_t end, uint16_t all, ChannelEdges& ch) {
  uint16_t found = 0;
  for (uint64_t i = end; i > begin && found != all; --i) {
    uint16_t fresh = uint16_t(~s[i - 1] & s[i] & ~found);
    found |= fresh;
    for (; fresh; fresh = uint16_t(fresh & (fresh - 1))) ch[std::countr_zero(unsigned(fresh))].last = i;
  }
}

}  // namespace

ChannelEdges CountRisingEdges(const uint16_t* samples, uint64_t begin, uint64_t end) {
  ChannelEdges ch{};
  const uint16_t all = FirstEdges(samples, begin, end, ch);
  const std::array<uint64_t, 16> count = EdgeCounts(samples, begin, end);
  LastEdges(samples, begin, end, all, ch);
  for (int c = 0; c < 16; ++c) ch[c].periods = count[c] > 0 ? uint64_t(count[c] - 1) : 0;
  return ch;
}

EdgeStats RisingEdges(const uint16_t* samples, uint64_t addrEnd, uint16_t mask) {
  if (mask == 0) return {};
  return CountRisingEdges(samples, 0, addrEnd)[std::countr_zero(unsigned(mask))];
}

ChannelEdges CountRisingEdges(const SampleStore& s, uint64_t begin, uint64_t end) {
  if (s.IsFlat()) return CountRisingEdges(s.FlatWords().data(), begin, end);
  ChannelEdges ch{};
  std::array<uint64_t, 16> count{};
  uint16_t prev = s.At(begin);
  s.ForEachChange(begin, end, 0xFFFF, [&](uint64_t k, uint16_t w) {
    for (auto rise = uint16_t(~prev & w); rise != 0; rise = uint16_t(rise & (rise - 1))) {
      const int c = std::countr_zero(unsigned(rise));
      if (count[c]++ == 0) ch[c].first = k;
      ch[c].last = k;
    }
    prev = w;
  });
  for (int c = 0; c < 16; ++c) ch[c].periods = count[c] > 0 ? uint64_t(count[c] - 1) : 0;
  return ch;
}

EdgeStats RisingEdges(const SampleStore& s, uint64_t addrEnd, uint16_t mask) {
  if (mask == 0) return {};
  if (s.IsFlat()) return RisingEdges(s.FlatWords().data(), addrEnd, mask);
  EdgeStats e;
  uint64_t count = 0;
  uint16_t prev = s.At(0);
  s.ForEachChange(0, addrEnd, mask, [&](uint64_t k, uint16_t w) {
    if ((~prev & w & mask) != 0) {
      if (count++ == 0) e.first = k;
      e.last = k;
    }
    prev = w;
  });
  e.periods = count > 0 ? count - 1 : 0;
  return e;
}

double EdgeFrequencyHz(const EdgeStats& edges, const SampleRate& rate) {
  if (edges.periods < 2) return 0;
  return rate.FrequencyOf(double(edges.last - edges.first), edges.periods);
}

std::string FrequencyPanelText(const std::string& channelText, const EdgeStats& edges, const SampleRate& rate) {
  std::string text = channelText + "频率：";
  if (edges.periods < 2) return text + "0Hz";
  return text + FormatFrequency(EdgeFrequencyHz(edges, rate));
}

}  // namespace zv
