// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading Value Change Dumps of other tools.
#include "files/vcd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/errors.h"

namespace zv {

namespace {

const Said kDamaged{"damaged VCD file: ", "VCD文件损坏："};

class Tokens {
 public:
  explicit Tokens(std::span<const uint8_t> b) : p_(reinterpret_cast<const char*>(b.data())), end_(p_ + b.size()) {}
  // The next blank-separated token; empty at the end.
  std::string_view Next() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    const char* start = p_;
    while (p_ < end_ && !IsBlank(*p_)) ++p_;
    return {start, size_t(p_ - start)};
  }
  // The tokens up to "$end", joined by single blanks.
  std::string UntilEnd(const std::string& what) {
    std::string text;
    for (;;) {
      const std::string_view t = Next();
      if (t.empty()) throw FileError(kDamaged + what + Said{" without $end", "缺少$end"});
      if (t == "$end") return text;
      if (!text.empty()) text += ' ';
      text += t;
    }
  }
  const char* Pos() const { return p_; }
  void Seek(const char* p) { p_ = p; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
  const char* p_;
  const char* end_;
};

struct Slot {
  int Channel;  // channel index
  int Bit;      // bit of the variable's value
};

uint64_t ParseUint(std::string_view s, const Said& what) {
  if (s.empty()) throw FileError(kDamaged + Said{"bad " + what.En, what.Zh + "错误"});
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      throw FileError(kDamaged + Said{"bad " + what.En, what.Zh + "错误"} + (" '" + std::string(s) + "'"));
    const uint64_t d = uint64_t(c - '0');
    if (v > (UINT64_MAX - d) / 10) throw FileError(kDamaged + what + Said{" too large", "过大"});
    v = v * 10 + d;
  }
  return v;
}

// Timescale in fs: "1ns", "10 us", "100ps".
uint64_t ParseTimescale(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c != ' ') s += c;
  }
  size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  const std::string num = s.substr(0, i), unit = s.substr(i);
  uint64_t fs = 0;
  if (unit == "s") fs = 1000000000000000ull;
  if (unit == "ms") fs = 1000000000000ull;
  if (unit == "us") fs = 1000000000ull;
  if (unit == "ns") fs = 1000000ull;
  if (unit == "ps") fs = 1000ull;
  if (unit == "fs") fs = 1ull;
  if (fs == 0 || (num != "1" && num != "10" && num != "100"))
    throw FileError(kDamaged + Said{"bad $timescale '", "错误的$timescale '"} + text + "'");
  return fs * uint64_t(std::stoul(num));
}

// What the definitions say.
struct VcdHeader {
  // Variables by identifier: one-character identifiers (the usual) by
  // table, longer ones by map.
  std::vector<std::vector<Slot>> VarSlots;
  std::array<int, 256> ShortIds;
  std::unordered_map<std::string, int> LongIds;
  uint64_t TimescaleFs = 1000000;  // 1 ns when the file names none
  // The sample period as a comment states it: our own and sigrok's "... at
  // 50 MHz", ours ", 3ns per sample" or ", one time unit per sample".
  std::string CommentRate;
  std::string CommentPeriod;
  bool CommentOneUnit = false;
  int Channels = 0;
  int ChannelsInFile = 0;

  VcdHeader() { ShortIds.fill(-1); }
  const std::vector<Slot>* SlotsOf(std::string_view id) const {
    int i = -1;
    if (id.size() == 1) {
      i = ShortIds[static_cast<unsigned char>(id[0])];
    } else {
      const auto it = LongIds.find(std::string(id));
      if (it != LongIds.end()) i = it->second;
    }
    return i < 0 ? nullptr : &VarSlots[size_t(i)];
  }
};

void TakeComment(const std::string& text, VcdHeader& h) {
  static const std::string kPerSample = " per sample";
  if (text.size() > kPerSample.size() &&
      text.compare(text.size() - kPerSample.size(), kPerSample.size(), kPerSample) == 0) {
    const std::string head = text.substr(0, text.size() - kPerSample.size());
    const size_t comma = head.rfind(", ");
    const std::string what = comma == std::string::npos ? head : head.substr(comma + 2);
    if (what == "one time unit") {
      h.CommentOneUnit = true;
    } else {
      h.CommentPeriod = what;
    }
    return;
  }
  const size_t at = text.rfind(" at ");
  if (at != std::string::npos) h.CommentRate = text.substr(at + 4);
}

void TakeVar(const std::string& var, VcdHeader& h, ImportedCapture& in) {
  std::vector<std::string> f;
  for (size_t i = 0; i < var.size();) {
    const size_t j = std::min(var.find(' ', i), var.size());
    f.push_back(var.substr(i, j - i));
    i = j + 1;
  }
  if (f.size() < 4) throw FileError(kDamaged + Said{"bad $var '", "错误的$var '"} + var + "'");
  const uint64_t width = ParseUint(f[1], {"variable width", "变量宽度"});
  if (width == 0 || width > 4096)
    throw FileError(kDamaged + Said{"bad variable width '", "错误的变量宽度'"} + f[1] + "'");
  if (f[0] == "real" || f[0] == "realtime" || f[0] == "event") return;
  int& index = f[2].size() == 1 ? h.ShortIds[static_cast<unsigned char>(f[2][0])]
                                : h.LongIds.try_emplace(f[2], -1).first->second;
  if (index < 0) {
    index = int(h.VarSlots.size());
    h.VarSlots.emplace_back();
  }
  std::vector<Slot>& slots = h.VarSlots[size_t(index)];
  for (int b = 0; b < int(width); ++b) {
    ++h.ChannelsInFile;
    if (h.Channels >= kChannels) {
      in.LeftOut.push_back(width == 1 ? f[3] : f[3] + "[" + std::to_string(b) + "]");
      continue;
    }
    slots.push_back({h.Channels, b});
    in.FullNames[h.Channels] = width == 1 ? f[3] : f[3] + "[" + std::to_string(b) + "]";
    in.Names[h.Channels] = ImportedName(in.FullNames[h.Channels], h.Channels);
    ++h.Channels;
  }
}

// The definitions up to $enddefinitions; leaves tk at the body.
VcdHeader ReadHeader(Tokens& tk, ImportedCapture& in) {
  VcdHeader h;
  for (;;) {
    const std::string_view t = tk.Next();
    if (t.empty()) throw FileError(Said{"not a VCD file: no $enddefinitions", "不是VCD文件：没有$enddefinitions"});
    if (t == "$enddefinitions") {
      tk.UntilEnd("$enddefinitions");
      break;
    } else if (t == "$timescale") {
      h.TimescaleFs = ParseTimescale(tk.UntilEnd("$timescale"));
    } else if (t == "$comment") {
      TakeComment(tk.UntilEnd("$comment"), h);
    } else if (t == "$var") {
      TakeVar(tk.UntilEnd("$var"), h, in);
    } else if (t[0] == '$') {
      tk.UntilEnd(std::string(t));
    } else {
      throw FileError(kDamaged + ("'" + std::string(t.substr(0, 40)) + "'") +
                      Said{" in the definitions", "出现在定义中"});
    }
  }
  if (h.Channels == 0) throw FileError(Said{"no logic signals in the VCD file", "VCD文件中没有逻辑信号"});
  return h;
}

// Walks the body from body: onTime gets each time stamp (as a number; false
// stops the walk), onChange each value change (id, value text).
template <typename OnTime, typename OnChange>
void WalkBody(Tokens& tk, const char* body, OnTime&& onTime, OnChange&& onChange) {
  tk.Seek(body);
  for (;;) {
    const std::string_view t = tk.Next();
    if (t.empty()) return;
    const char c = t[0];
    if (c == '#') {
      if (!onTime(ParseUint(t.substr(1), {"time stamp", "时间戳"}))) return;
    } else if (c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
      onChange(t.substr(1), t.substr(0, 1));
    } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
      const std::string_view id = tk.Next();
      if (id.empty()) throw FileError(kDamaged + Said{"value without identifier", "数值缺少标识符"});
      if (c == 'b' || c == 'B') onChange(id, t.substr(1));
    } else if (t == "$comment") {
      tk.UntilEnd("$comment");
    } else if (c == '$') {
      // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end.
    } else {
      throw FileError(kDamaged + ("'" + std::string(t.substr(0, 40)) + "'"));
    }
  }
}

// What the first walk finds: the time stamps' divisor and extent.
struct BodyTimes {
  uint64_t Last = 0;
  uint64_t Gcd = 0;
  uint64_t Stamps = 0;  // time stamps: the samples change at most at each
  bool ChangeAfterLast = false;
};

BodyTimes ScanTimes(Tokens& tk, const char* body) {
  BodyTimes b;
  bool anyTime = false, anyChange = false;
  WalkBody(
      tk, body,
      [&](uint64_t t) {
        if (anyTime && t < b.Last)
          throw FileError(kDamaged + Said{"time stamps go backwards at #", "时间戳在#"} + std::to_string(t) +
                          Said{"", "处倒退"});
        b.Gcd = std::gcd(b.Gcd, t);
        b.Last = t;
        ++b.Stamps;
        anyTime = true;
        b.ChangeAfterLast = false;
        return true;
      },
      [&](std::string_view, std::string_view) { b.ChangeAfterLast = anyChange = true; });
  if (!anyChange) throw FileError(Said{"no value changes in the VCD file", "VCD文件中没有数值变化"});
  return b;
}

// Samples of time stamps at a period of Num / Den time units: a period of
// whole units divides (Ticks); any other goes to the nearest sample (a dump
// at 12 MHz has its times rounded to its unit).
struct SampleClock {
  unsigned __int128 Num = 1, Den = 1;
  uint64_t Ticks = 1;  // 0: no whole number of units
  uint64_t SampleOf(uint64_t t) const {
    if (Ticks != 0) return t / Ticks;
    const unsigned __int128 s = ((unsigned __int128)t * Den * 2 + Num) / (Num * 2);
    return s > UINT64_MAX ? UINT64_MAX : uint64_t(s);
  }
};

SampleClock ClockOf(const SampleRate& rate, uint64_t timescaleFs) {
  SampleClock c;
  c.Num = (unsigned __int128)rate.PsNum() * 1000u;
  c.Den = (unsigned __int128)rate.PsDen() * timescaleFs;
  c.Ticks = c.Num % c.Den == 0 ? uint64_t(c.Num / c.Den) : 0;
  return c;
}

// The period a comment of the file states; no time base when it states
// none that reads.
// "3/10 Hz": a rate as an exact fraction, as our writer names one that is
// no whole number of Hz nor has a period text of its own.
bool FractionRate(const std::string& text, Rate& r) {
  unsigned long long num = 0, den = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%llu/%llu Hz%n", &num, &den, &used) != 2 || size_t(used) != text.size() ||
      text.find_first_of("+-") != std::string::npos || den == 0) {
    return false;
  }
  r = {num, den};
  return true;
}

SampleRate RateOfComment(const VcdHeader& h) {
  if (h.CommentOneUnit) return SampleRate::OfPs(h.TimescaleFs, 1000);
  try {
    if (!h.CommentPeriod.empty()) return ParsePeriodText(h.CommentPeriod);
    Rate fraction;
    if (FractionRate(h.CommentRate, fraction)) return RateOf(fraction, h.CommentRate);
    if (!h.CommentRate.empty()) return RateOf(ParseRate(h.CommentRate), h.CommentRate);
  } catch (const std::exception&) {}
  return {};
}

// The sample period, exact: the option, else the comment's, else the time
// unit times the common divisor of the time stamps. Sets in.Rate.
SampleClock PeriodOf(const VcdHeader& h, const BodyTimes& b, const ImportOptions& options, ImportedCapture& in) {
  SampleRate rate = options.Rate;
  if (!rate.HasTimeBase()) rate = RateOfComment(h);
  if (!rate.HasTimeBase()) {
    const unsigned __int128 fs = (unsigned __int128)(b.Gcd == 0 ? 1 : b.Gcd) * h.TimescaleFs;
    if (fs > (unsigned __int128)UINT32_MAX * 1000000u)
      throw FileError(Said{"the sample period of the VCD file is longer than 4.29 s", "VCD文件的采样周期超过4.29 s"});
    if (fs < 1000)
      throw FileError(Said{"the sample period of the VCD file is under 1 ps", "VCD文件的采样周期不足1 ps"});
    rate = SampleRate::OfPs(uint64_t(fs), 1000);
  }
  in.Rate = rate;
  return ClockOf(rate, h.TimescaleFs);
}

// The second walk: the value of every sample up to samples, run by run
// between the time stamps.
SampleStore FillSamples(Tokens& tk, const char* body, const VcdHeader& h, const SampleClock& clock, uint64_t n) {
  SampleStoreBuilder out;
  uint16_t word = 0;
  uint64_t cur = 0;
  WalkBody(
      tk, body,
      [&](uint64_t t) {
        const uint64_t s = clock.SampleOf(t);
        if (s > cur) {
          const uint64_t to = std::min<uint64_t>(s, n);
          out.AppendRun(word, to - cur);
          cur = to;
        }
        return cur < n;
      },
      [&](std::string_view id, std::string_view value) {
        const std::vector<Slot>* slots = h.SlotsOf(id);
        if (slots == nullptr) return;
        for (const Slot& sl : *slots) {
          const size_t len = value.size();
          const char c = sl.Bit < int(len) ? value[len - 1 - size_t(sl.Bit)] : '0';
          if (c == '1') {
            word = uint16_t(word | (1u << sl.Channel));
          } else {
            word = uint16_t(word & ~(1u << sl.Channel));
          }
        }
      });
  out.AppendRun(word, n - cur);
  return out.Finish();
}

}  // namespace

ImportedCapture ReadVcd(std::span<const uint8_t> bytes, const ImportOptions& options) {
  Tokens tk(bytes);
  ImportedCapture in;
  const VcdHeader h = ReadHeader(tk, in);
  // The body, twice: once for the times, once for the values.
  const char* body = tk.Pos();
  const BodyTimes times = ScanTimes(tk, body);
  const SampleClock clock = PeriodOf(h, times, options, in);

  uint64_t samples = clock.SampleOf(times.Last) + (times.ChangeAfterLast ? 1 : 0);
  if (samples == 0) samples = 1;
  // Before the store is built: what it costs at most, the samples changing
  // at a time stamp at most.
  CheckSamplesFit(samples, SampleStore::MostBytes(samples, times.Stamps), options);
  in.Channels = h.Channels;
  in.ChannelsInFile = h.ChannelsInFile;
  in.Samples = FillSamples(tk, body, h, clock, samples);

  if (h.ChannelsInFile > h.Channels) in.Notes.push_back(LeftOutNote(in, "signals"));
  return in;
}

}  // namespace zv
