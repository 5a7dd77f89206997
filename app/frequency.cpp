/*
 * Measures a channel's frequency from its rising edges and formats it as the panel text.
 * RisingEdges gives the first and last edge and the whole periods between them; FrequencyPanelText
 * averages these into one period, and FormatFrequency cuts the result to three decimals.
 */
#include "app/frequency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

std::string ShortestDecimal(double v) {
  if (!std::isfinite(v)) return v != v ? "NAN" : (v > 0 ? "INF" : "-INF");
  if (v == 0) return "0";
  // 15 significant digits, then placed by hand so that no exponent appears.
  char buf[40];
  // 12.5 prints as 1.25000000000000e+01: digits "125" after trimming, exp 1, so two integer digits
  // and "12.5". For 0.05 exp is -2, which puts one zero after "0." before the 5.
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

std::string FormatFrequency(double hz) {
  // The limits are exclusive: exactly 1000 stays "1000Hz", while 1234567 becomes "1.234MHz",
  // truncated and not rounded.
  if (hz > 1000000) return ShortestDecimal(std::trunc(hz / 1000) / 1000) + "MHz";
  if (hz > 1000) return ShortestDecimal(std::trunc(hz) / 1000) + "KHz";
  return ShortestDecimal(std::trunc(hz * 1000) / 1000) + "Hz";
}

EdgeStats RisingEdges(const uint16_t* samples, uint32_t addrEnd, uint16_t mask) {
  EdgeStats e;
  bool prevHigh = (samples[0] & mask) != 0;
  for (uint32_t k = 1; k <= addrEnd; ++k) {
    bool cur = (samples[k] & mask) != 0;
    if (cur && !prevHigh) {
      // 0 can stand for "no edge yet" because k starts at 1; a channel already high at sample 0
      // counts no edge there.
      if (e.last == 0) {
        e.first = e.last = k;
        e.periods = 0;
      } else {
        e.last = k;
        ++e.periods;
      }
    }
    prevHigh = cur;
  }
  return e;
}

std::string FrequencyPanelText(const std::string& channelText, const EdgeStats& edges, uint32_t samplePeriodNs) {
  std::string text = channelText + "频率：";
  if (edges.periods < 2) return text + "0Hz";
  // Edges at 10, 20 and 30 give 2 periods over 20 samples; at 20 ns a sample that is 200 ns, shown
  // as "5MHz".
  double period = double(edges.last - edges.first) / edges.periods * samplePeriodNs;
  return text + FormatFrequency(1000000000.0 / period);
}

}  // namespace zv
