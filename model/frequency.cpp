#include "model/frequency.h"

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
// samples (at most 524288 of them), so a measured value that is not whole
// stays more than 1e-12 of itself away from the next whole number, while the
// rounding of the few operations stays under 1e-15.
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

EdgeStats RisingEdges(const uint16_t* samples, uint32_t addrEnd, uint16_t mask) {
  EdgeStats e;
  bool prevHigh = (samples[0] & mask) != 0;
  for (uint32_t k = 1; k <= addrEnd; ++k) {
    bool cur = (samples[k] & mask) != 0;
    if (cur && !prevHigh) {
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

std::string FrequencyPanelText(const std::string& channelText, const EdgeStats& edges, const SampleRate& rate) {
  std::string text = channelText + "频率：";
  if (edges.periods < 2) return text + "0Hz";
  return text + FormatFrequency(rate.FrequencyOf(double(edges.last - edges.first), edges.periods));
}

}  // namespace zv
