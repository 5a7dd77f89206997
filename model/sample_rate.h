// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sample period of a capture, held exactly whatever the rate: a reduced
// fraction of picoseconds (16 MHz: 62500 ps; 12 MHz: 250000/3 ps; 20 ns:
// 20000 ps), or no time base at all for a capture taken on the external
// clock. Every figure of a capture that involves time (status-bar and cursor
// times, decoder positions, bit times and measured baud rates, frequencies,
// the CSV time column, the periods of the interchange files) is worked out
// here, so a capture at 16 MHz shows the same texts everywhere.
//
// Texts. A period that is a whole number of ns keeps the program's texts
// exactly ("20ns", "1250 / 25us", "光标1: 2000ns"). For any other period the
// value is written in the largest of ns, us and ms in which it is at least 1,
// rounded to the nearest picosecond (half away from zero), trailing zeros
// dropped: 62.5 ns, 20 samples -> "1.25us"; 12 MHz, one sample -> "83.333ns".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/sample_period.h"

namespace zv {

class SampleRate {
 public:
  // No time base: the external clock (and nothing known yet).
  SampleRate() = default;
  // A whole number of ns (0: no time base); implicit, as periods have always
  // been given in ns.
  SampleRate(uint64_t ns) : SampleRate(OfNs(ns)) {}  // NOLINT(google-explicit-constructor)
  static SampleRate OfNs(uint64_t ns);
  // period = num / den ps (den > 0); num 0 gives no time base.
  static SampleRate OfPs(uint64_t num, uint64_t den = 1);
  // rate = num / den Hz. num 0 gives no time base.
  static SampleRate OfHz(uint64_t num, uint64_t den = 1);
  // A period-box entry; the external-clock entries give no time base.
  static SampleRate OfEntry(const SamplePeriod& p) { return p.External ? SampleRate() : OfNs(p.Ns); }

  bool HasTimeBase() const { return num_ != 0; }
  // The period in ps as the reduced fraction PsNum() / PsDen().
  uint64_t PsNum() const { return num_; }
  uint64_t PsDen() const { return den_; }
  bool WholeNs() const { return num_ != 0 && den_ == 1 && num_ % 1000 == 0; }
  // The period in whole ns; 0 when it is none (no time base, or a fraction).
  uint64_t Ns() const { return WholeNs() ? num_ / 1000 : 0; }
  // The period in ns as a double (exact for a whole number of ns).
  double NsF() const { return WholeNs() ? double(num_ / 1000) : double(num_) / double(den_) / 1000.0; }
  // The rate in Hz as a double; 0 without a time base.
  double Hz() const { return num_ == 0 ? 0.0 : 1e12 * double(den_) / double(num_); }
  // The rate in Hz when it is a whole number; nothing otherwise.
  std::optional<uint64_t> WholeHz() const;
  // The rate in Hz, rounded to the nearest Hz, as sigrok's decoders take it:
  // at least 1 with a time base (sigrok reads 0 as no rate at all, and a
  // capture at 0.3 Hz is no capture on the external clock); 0 without.
  uint64_t RoundedHz() const;

  // The entry of the period box with this period (the external clock: none).
  const SamplePeriod* Entry() const;

  // The period as text: "20ns", "1us", "125ns", "62.5ns", "83.333ns";
  // "" without a time base.
  std::string Text() const;
  // The time of sample index as the decoder lists write it: whole-ns periods
  // InTimeUnit (model/time_text.h) of index * period: "ns" when the time is
  // 0 or no multiple of 1000 ns, else "us" when no
  // multiple of 1 ms, else "ms" (20 ns: 7 -> "140ns", 50 -> "1us"); other
  // periods as the header says.
  std::string TimeText(int64_t index) const;
  // v samples as the status bar and the CSV time column write them: whole-ns
  // periods v times the number of the period's text in its unit (20 ns:
  // 100 -> "2000ns"; 1 us: 3 -> "3us"); other periods as TimeText.
  std::string CountedTime(int64_t v) const;
  // The exact time of sample index in ps, rounded to the nearest ps.
  uint64_t TimePs(uint64_t index) const;

  // Samples per bit at baud (exact up to the double); 0 without a time base.
  double SamplesPerBit(double baud) const;
  // The baud rate of bits bits over samples samples: the bit time is cut to
  // whole ns, then 1e9 / bit time is cut (0 when the bit time is under 1 ns).
  uint32_t BaudOf(uint64_t samples, uint64_t bits) const;
  // The frequency of periods cycles over span samples, in Hz.
  double FrequencyOf(double span, double periods) const;

  bool operator==(const SampleRate&) const = default;

 private:
  uint64_t num_ = 0;  // ps, reduced with den_
  uint64_t den_ = 1;
};

// A time in ps (magnitude) with its sign as text, by the rule for periods
// that are no whole number of ns.
std::string DecimalTimeText(uint64_t ps, bool negative);

}  // namespace zv
