// Reading Value Change Dumps of other tools.
#include "files/vcd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/errors.h"

namespace zv {

namespace {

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
  std::string UntilEnd(const char* what) {
    std::string text;
    for (;;) {
      const std::string_view t = Next();
      if (t.empty()) throw FileError(std::string("damaged VCD file: ") + what + " without $end");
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

uint64_t ParseUint(std::string_view s, const char* what) {
  if (s.empty()) throw FileError(std::string("damaged VCD file: bad ") + what);
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw FileError(std::string("damaged VCD file: bad ") + what + " '" + std::string(s) + "'");
    const uint64_t d = uint64_t(c - '0');
    if (v > (UINT64_MAX - d) / 10) throw FileError(std::string("damaged VCD file: ") + what + " too large");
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
  if (fs == 0 || (num != "1" && num != "10" && num != "100")) throw FileError("damaged VCD file: bad $timescale '" + text + "'");
  return fs * uint64_t(std::stoul(num));
}

}  // namespace

ImportedCapture ReadVcd(std::span<const uint8_t> bytes, const ImportOptions& options) {
  Tokens tk(bytes);
  ImportedCapture in;
  // Variables by identifier: one-character identifiers (the usual) by
  // table, longer ones by map.
  std::vector<std::vector<Slot>> varSlots;
  std::array<int, 256> shortIds;
  shortIds.fill(-1);
  std::unordered_map<std::string, int> longIds;
  auto slotsOf = [&](std::string_view id) -> const std::vector<Slot>* {
    int i = -1;
    if (id.size() == 1) {
      i = shortIds[static_cast<unsigned char>(id[0])];
    } else {
      const auto it = longIds.find(std::string(id));
      if (it != longIds.end()) i = it->second;
    }
    return i < 0 ? nullptr : &varSlots[size_t(i)];
  };
  uint64_t timescaleFs = 1000000;  // 1 ns when the file names none
  std::string commentRate;
  int channels = 0, channelsInFile = 0;

  // Header.
  for (;;) {
    const std::string_view t = tk.Next();
    if (t.empty()) throw FileError("not a VCD file: no $enddefinitions");
    if (t == "$enddefinitions") {
      tk.UntilEnd("$enddefinitions");
      break;
    } else if (t == "$timescale") {
      timescaleFs = ParseTimescale(tk.UntilEnd("$timescale"));
    } else if (t == "$comment") {
      const std::string text = tk.UntilEnd("$comment");
      const size_t at = text.rfind(" at ");
      if (at != std::string::npos) commentRate = text.substr(at + 4);
    } else if (t == "$var") {
      const std::string var = tk.UntilEnd("$var");
      std::vector<std::string> f;
      for (size_t i = 0; i < var.size();) {
        const size_t j = std::min(var.find(' ', i), var.size());
        f.push_back(var.substr(i, j - i));
        i = j + 1;
      }
      if (f.size() < 4) throw FileError("damaged VCD file: bad $var '" + var + "'");
      const uint64_t width = ParseUint(f[1], "variable width");
      if (width == 0 || width > 4096) throw FileError("damaged VCD file: bad variable width '" + f[1] + "'");
      if (f[0] == "real" || f[0] == "realtime" || f[0] == "event") continue;
      int& index = f[2].size() == 1 ? shortIds[static_cast<unsigned char>(f[2][0])] : longIds.try_emplace(f[2], -1).first->second;
      if (index < 0) {
        index = int(varSlots.size());
        varSlots.emplace_back();
      }
      std::vector<Slot>& slots = varSlots[size_t(index)];
      for (int b = 0; b < int(width); ++b) {
        ++channelsInFile;
        if (channels >= kChannels) continue;
        slots.push_back({channels, b});
        in.FullNames[channels] = width == 1 ? f[3] : f[3] + "[" + std::to_string(b) + "]";
        in.Names[channels] = ImportedName(in.FullNames[channels], channels);
        ++channels;
      }
    } else if (!t.empty() && t[0] == '$') {
      tk.UntilEnd(std::string(t).c_str());
    } else {
      throw FileError("damaged VCD file: '" + std::string(t.substr(0, 40)) + "' in the definitions");
    }
  }
  if (channels == 0) throw FileError("no logic signals in the VCD file");

  // The body, twice: once for the times, once for the values. handle gets
  // each time stamp (as a number) or value change (id, value text).
  const char* body = tk.Pos();
  auto walk = [&](auto&& onTime, auto&& onChange) {
    tk.Seek(body);
    for (;;) {
      const std::string_view t = tk.Next();
      if (t.empty()) return;
      const char c = t[0];
      if (c == '#') {
        if (!onTime(ParseUint(t.substr(1), "time stamp"))) return;
      } else if (c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
        onChange(t.substr(1), t.substr(0, 1));
      } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
        const std::string_view id = tk.Next();
        if (id.empty()) throw FileError("damaged VCD file: value without identifier");
        if (c == 'b' || c == 'B') onChange(id, t.substr(1));
      } else if (t == "$comment") {
        tk.UntilEnd("$comment");
      } else if (c == '$') {
        // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end.
      } else {
        throw FileError("damaged VCD file: '" + std::string(t.substr(0, 40)) + "'");
      }
    }
  };

  uint64_t lastTime = 0, gcd = 0;
  bool anyTime = false, changeAfterLast = false, anyChange = false;
  walk(
      [&](uint64_t t) {
        if (anyTime && t < lastTime) throw FileError("damaged VCD file: time stamps go backwards at #" + std::to_string(t));
        gcd = std::gcd(gcd, t);
        lastTime = t;
        anyTime = true;
        changeAfterLast = false;
        return true;
      },
      [&](std::string_view, std::string_view) { changeAfterLast = anyChange = true; });
  if (!anyChange) throw FileError("no value changes in the VCD file");

  // The sample period: given, else our (and sigrok's) comment, else the
  // time unit times the greatest common divisor of the time stamps.
  SampleRate rate = options.Rate;
  if (!rate.HasTimeBase() && !commentRate.empty()) {
    try {
      rate = RateOf(ParseRate(commentRate), commentRate);
    } catch (const FileError&) {
      rate = {};
    }
  }
  if (!rate.HasTimeBase()) {
    const unsigned __int128 fs = (unsigned __int128)(gcd == 0 ? 1 : gcd) * timescaleFs;
    if (fs > (unsigned __int128)UINT32_MAX * 1000000u) {
      throw FileError("the sample period of the VCD file is longer than 4.29 s");
    }
    rate = SampleRate::OfPs(uint64_t(fs), 1000);
  }
  in.Rate = rate;
  // Sample of a time stamp: period = pNum / pDen time units; a whole number
  // of units divides, any other period rounds to the nearest sample (a dump
  // at 12 MHz has its times rounded to its unit).
  const unsigned __int128 pNum = (unsigned __int128)rate.PsNum() * 1000u;
  const unsigned __int128 pDen = (unsigned __int128)rate.PsDen() * timescaleFs;
  const bool whole = pNum % pDen == 0;
  const uint64_t ticks = whole ? uint64_t(pNum / pDen) : 0;
  auto sampleOf = [&](uint64_t t) -> uint64_t {
    if (whole) return t / ticks;
    const unsigned __int128 s = ((unsigned __int128)t * pDen * 2 + pNum) / (pNum * 2);
    return s > UINT64_MAX ? UINT64_MAX : uint64_t(s);
  };

  in.SamplesInFile = sampleOf(lastTime) + (changeAfterLast ? 1 : 0);
  if (in.SamplesInFile == 0) in.SamplesInFile = 1;
  const size_t n = size_t(std::min<uint64_t>(in.SamplesInFile, kSampleWords));
  in.Samples.assign(n, 0);
  in.Channels = channels;
  in.ChannelsInFile = channelsInFile;

  uint16_t word = 0;
  size_t cur = 0;
  walk(
      [&](uint64_t t) {
        const uint64_t s = sampleOf(t);
        if (s > cur) {
          const size_t to = size_t(std::min<uint64_t>(s, n));
          std::fill(in.Samples.begin() + long(cur), in.Samples.begin() + long(to), word);
          cur = to;
        }
        return cur < n;
      },
      [&](std::string_view id, std::string_view value) {
        const std::vector<Slot>* slots = slotsOf(id);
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
  std::fill(in.Samples.begin() + long(cur), in.Samples.end(), word);

  if (channelsInFile > channels) {
    in.Notes.push_back("the file has " + std::to_string(channelsInFile) + " signals; reading the first 16");
  }
  if (in.SamplesInFile > n) {
    in.Notes.push_back("the file holds " + std::to_string(in.SamplesInFile) + " samples; reading the first " +
                       std::to_string(n));
  }
  return in;
}

}  // namespace zv
