// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_rate.h"

#include <numeric>

#include "model/time_text.h"

namespace zv {

namespace {

using U128 = unsigned __int128;

constexpr uint64_t kPsPerSecond = 1000000000000ull;

// Negates in unsigned arithmetic, since the lowest int64_t has no positive counterpart and -v
// would overflow.
uint64_t Magnitude(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }

std::string Signed(bool negative, std::string text) { return negative ? text.insert(0, 1, '-') : text; }

// num / den reduced; a result past 64 bits is cut to the largest value.
SampleRate Reduced(U128 num, U128 den) {
  // Both parts are halved together, so the ratio is kept but for the low bits shifted out. A
  // denominator shifted down to 0 becomes 1, because OfPs would read 0 as no time base.
  while (num > UINT64_MAX || den > UINT64_MAX) {
    num >>= 1;
    den >>= 1;
  }
  return SampleRate::OfPs(uint64_t(num), den == 0 ? 1 : uint64_t(den));
}

}  // namespace

SampleRate SampleRate::OfNs(uint64_t ns) { return OfPs(ns * 1000); }

SampleRate SampleRate::OfPs(uint64_t num, uint64_t den) {
  SampleRate r;
  if (num == 0 || den == 0) return r;
  // Equal periods must have equal fractions, since operator== compares the two members and WholeNs
  // expects a denominator of 1.
  const uint64_t g = std::gcd(num, den);
  r.num_ = num / g;
  r.den_ = den / g;
  return r;
}

SampleRate SampleRate::OfHz(uint64_t num, uint64_t den) {
  if (num == 0 || den == 0) return {};
  // period = den / num s = den * 1e12 / num ps
  const U128 top = U128(den) * kPsPerSecond;
  // The remainder is below num and so fits the 64-bit gcd. For 12 MHz, 10^12 mod 12000000 is
  // 4000000, the gcd is 4000000, and the period becomes 250000/3 ps.
  const uint64_t g = std::gcd(uint64_t(top % num), num);  // gcd(top, num), at least 1
  return Reduced(top / g, U128(num / g));
}

std::optional<uint64_t> SampleRate::WholeHz() const {
  if (num_ == 0) return std::nullopt;
  const U128 top = U128(den_) * kPsPerSecond;
  if (top % num_ != 0 || top / num_ > UINT64_MAX) return std::nullopt;
  return uint64_t(top / num_);
}

uint64_t SampleRate::RoundedHz() const {
  if (num_ == 0) return 0;
  const U128 top = U128(den_) * kPsPerSecond;
  // Adding half the divisor before the division rounds to nearest; a rate that rounds to 0 is
  // raised to 1, as 0 means no time base.
  const U128 hz = (top + num_ / 2) / num_;
  return hz > UINT64_MAX ? UINT64_MAX : hz == 0 ? 1 : uint64_t(hz);
}

const SamplePeriod* SampleRate::Entry() const { return WholeNs() ? SamplePeriodOfNs(Ns()) : nullptr; }

uint64_t SampleRate::TimePs(uint64_t index) const {
  // The product is formed in 128 bits and rounded once, so errors do not add up over the samples.
  // At 250000/3 ps, index 1 gives 83333 and index 3 gives 250000.
  const U128 t = (U128(index) * num_ + den_ / 2) / den_;
  return t > UINT64_MAX ? UINT64_MAX : uint64_t(t);
}

std::string DecimalTimeText(uint64_t ps, bool negative) {
  uint64_t unit = 1000;  // ps per ns
  const char* name = "ns";
  if (ps >= 1000000000ull) {
    unit = 1000000000ull;
    name = "ms";
  } else if (ps >= 1000000ull) {
    unit = 1000000ull;
    name = "us";
  }
  std::string text = std::to_string(ps / unit);
  uint64_t rest = ps % unit;
  if (rest != 0) {
    std::string digits;
    // Writes the remainder with its leading zeros, one digit for each power of ten in the unit.
    // 1250000 ps is 1 us with 250000 left, giving "250000", then "25" and "1.25us". Times under 1
    // ns stay in ns: 500 ps is "0.5ns".
    for (uint64_t d = unit / 10; d > 0; d /= 10) {
      digits += char('0' + rest / d);
      rest %= d;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return Signed(negative && ps != 0, text + name);
}

std::string SampleRate::Text() const {
  if (num_ == 0) return "";
  if (WholeNs()) return CountedTime(1);
  return TimeText(1);
}

std::string SampleRate::TimeText(int64_t index) const {
  const uint64_t n = Magnitude(index);
  const bool negative = index < 0;
  if (!WholeNs()) return DecimalTimeText(TimePs(n), negative);
  return Signed(negative, FormatNs(n * Ns()));
}

std::string SampleRate::CountedTime(int64_t v) const {
  if (!WholeNs()) return TimeText(v);
  const uint64_t ns = Ns();
  uint64_t step = ns;
  const char* unit = "ns";
  // The unit comes from the period and not from the resulting time. The ms test stands first
  // because a multiple of 1000000 is also one of 1000.
  if (ns % 1000000 == 0) {
    step = ns / 1000000;
    unit = "ms";
  } else if (ns % 1000 == 0) {
    step = ns / 1000;
    unit = "us";
  }
  return std::to_string(v * int64_t(step)) + unit;
}

double SampleRate::SamplesPerBit(double baud) const {
  if (num_ == 0 || baud <= 0) return 0;
  if (WholeNs()) return 1000000000.0 / baud / double(Ns());
  return 1e12 * double(den_) / baud / double(num_);
}

uint32_t SampleRate::BaudOf(uint64_t samples, uint64_t bits) const {
  if (num_ == 0 || bits == 0) return 0;
  // bit time in ns = samples * num / (den * 1000 * bits), cut
  const U128 bitNs = U128(samples) * num_ / (U128(den_) * 1000u * bits);
  return bitNs == 0 ? 0 : uint32_t(U128(1000000000u) / bitNs);
}

double SampleRate::FrequencyOf(double span, double periods) const {
  if (num_ == 0 || periods <= 0 || span <= 0) return 0;
  // span / periods is the length of one cycle in samples; the guard above keeps both divisions
  // away from 0.
  const double periodNs = span / periods * NsF();
  return 1000000000.0 / periodNs;
}

}  // namespace zv
