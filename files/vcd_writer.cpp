// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Value Change Dump of a capture.
#include "files/vcd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/byte_out.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

namespace {

// ---- writer ----

struct VcdVar {
  char Id;
  std::string Name;
  std::vector<int> Members;  // channel indexes, bit 0 first
};

// A name as a VCD reference can hold it: one token of printable
// characters (blanks and control characters become "_"), not taken for a
// keyword ("$end" becomes "_end").
std::string RefName(std::string name) {
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F) c = '_';
  }
  if (!name.empty() && name[0] == '$') name[0] = '_';
  return name.empty() ? "_" : name;
}

std::vector<VcdVar> Rows(const CaptureState& st) {
  std::vector<VcdVar> vars;
  bool busDone[kChannels + 1] = {};
  for (int i = 0; i < kChannels; ++i) {
    const int g = st.Channels.ChnGrp[i];
    VcdVar v{char('!' + vars.size()), {}, {}};
    if (g >= 1 && g <= kChannels) {
      if (busDone[g]) continue;
      busDone[g] = true;
      v.Name = RefName(st.Channels.GrpName[g - 1].empty() ? "Bus" + std::to_string(g) : st.Channels.GrpName[g - 1]);
      for (int j = i; j < kChannels; ++j) {
        if (st.Channels.ChnGrp[j] == g) v.Members.push_back(j);
      }
    } else if (st.Channels.ChnValid[i] != 0) {
      v.Name = RefName(ChannelLabelName(st.Channels, i));
      v.Members.push_back(i);
    } else {
      continue;
    }
    vars.push_back(std::move(v));
  }
  return vars;
}

struct Timescale {
  uint64_t UnitFs;
  const char* Text;
};
constexpr Timescale kTimescales[] = {
    {1000000000000000, "1 s"},
    {100000000000000, "100 ms"},
    {10000000000000, "10 ms"},
    {1000000000000, "1 ms"},
    {100000000000, "100 us"},
    {10000000000, "10 us"},
    {1000000000, "1 us"},
    {100000000, "100 ns"},
    {10000000, "10 ns"},
    {1000000, "1 ns"},
    {100000, "100 ps"},
    {10000, "10 ps"},
    {1000, "1 ps"},
    {100, "100 fs"},
    {10, "10 fs"},
    {1, "1 fs"},
};
constexpr const Timescale& kOneNs = kTimescales[9];
constexpr const Timescale& kOnePs = kTimescales[12];

// The time unit of a period and the units per sample: the largest unit
// that divides the period (62.5 ns: 100 ps, 625 a sample); a period that is
// no whole number of fs (12 MHz) is written in ps, each time stamp rounded
// (ticks 0); the external clock one nanosecond per sample.
struct TimeBase {
  const Timescale* Unit = &kOneNs;
  uint64_t Ticks = 1;
};
TimeBase TimeBaseOf(const SampleRate& rate) {
  if (!rate.HasTimeBase()) return {};
  const unsigned __int128 fs1000 = (unsigned __int128)rate.PsNum() * 1000u;
  if (fs1000 % rate.PsDen() != 0) return {&kOnePs, 0};
  const unsigned __int128 fs = fs1000 / rate.PsDen();
  for (const Timescale& t : kTimescales) {
    if (fs % t.UnitFs == 0) return {&t, uint64_t(fs / t.UnitFs)};
  }
  return {&kOnePs, 0};
}

// Writes v in decimal at p; returns the end.
char* PutUint(char* p, uint64_t v) {
  char buf[24];
  char* b = buf + sizeof buf;
  do {
    *--b = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  const size_t n = size_t(buf + sizeof buf - b);
  std::memcpy(p, b, n);
  return p + n;
}

// The value line of v at sample word w ("1!\n", "b101 \"\n").
char* PutValue(char* p, const VcdVar& v, uint16_t w) {
  if (v.Members.size() == 1) {
    *p++ = char('0' + ((w >> v.Members[0]) & 1));
  } else {
    *p++ = 'b';
    for (size_t k = v.Members.size(); k-- > 0;) *p++ = char('0' + ((w >> v.Members[k]) & 1));
    *p++ = ' ';
  }
  *p++ = v.Id;
  *p++ = '\n';
  return p;
}

// The comment's words for a period that is no whole number of Hz: its text
// when that reads back as the same period (", 3ns per sample"), else the
// rate as an exact fraction (" at 3/10 Hz"), so the reader takes the period
// exactly however its time stamps were rounded.
std::string ExactPeriodComment(const SampleRate& rate) {
  const std::string text = PeriodText(rate);
  try {
    if (ParsePeriodText(text) == rate) return ", " + text + " per sample";
  } catch (const std::exception&) {}
  unsigned __int128 num = (unsigned __int128)rate.PsDen() * 1000000000000u, den = rate.PsNum();
  for (unsigned __int128 a = num, b = den; b != 0;) {  // reduce by gcd(num, den)
    const unsigned __int128 r = a % b;
    a = b;
    b = r;
    if (b == 0) {
      num /= a;
      den /= a;
    }
  }
  if (num > UINT64_MAX) return ", " + text + " per sample";
  return " at " + std::to_string(uint64_t(num)) + "/" + std::to_string(uint64_t(den)) + " Hz";
}

}  // namespace

void WriteVcd(const CaptureState& st, const SampleRate& rate, ByteOut& sink) {
  if (rate.HasTimeBase()) CheckedPeriod(rate, RateAndPeriodText(rate));
  const std::vector<VcdVar> vars = Rows(st);
  const TimeBase tb = TimeBaseOf(rate);
  const Timescale* ts = tb.Unit;
  auto stamp = [&](uint64_t k) { return tb.Ticks != 0 ? k * tb.Ticks : rate.TimePs(k); };
  const SamplePos n = st.AddrEnd + 1;

  int covered = 0;
  size_t perSample = 24;  // "#" time "\n"
  uint16_t mask = 0;
  std::vector<uint16_t> varMask;
  for (const VcdVar& v : vars) {
    covered += int(v.Members.size());
    perSample += v.Members.size() + 4;
    uint16_t m = 0;
    for (int c : v.Members) m |= uint16_t(1u << c);
    varMask.push_back(m);
    mask |= m;
  }
  std::string out;
  out += "$version Zorvane $end\n$comment\n  Acquisition with " + std::to_string(covered) + "/16 channels";
  if (!rate.HasTimeBase()) {
    out += " on the external clock, one time unit per sample";
  } else if (const std::optional<uint64_t> hz = rate.WholeHz()) {
    out += " at " + RateText(*hz);
  } else {
    out += ExactPeriodComment(rate);
  }
  out += "\n$end\n$timescale ";
  out += ts->Text;
  out += " $end\n$scope module zorvane $end\n";
  for (const VcdVar& v : vars) {
    out += "$var wire " + std::to_string(v.Members.size()) + " " + v.Id + " " + v.Name + " $end\n";
  }
  out += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";

  sink.Put(out);

  // The body straight into the sink's buffer, room for a change of every row
  // taken before each changing sample; single wires (most rows) take a path
  // of their own.
  std::vector<int> wireBit(vars.size(), -1);
  for (size_t i = 0; i < vars.size(); ++i) {
    if (vars[i].Members.size() == 1) wireBit[i] = vars[i].Members[0];
  }
  const Capture& c = *st.Cap;
  uint16_t prev = c.At(0);
  char* p = sink.Room(perSample + 8);
  for (const VcdVar& v : vars) p = PutValue(p, v, prev);
  std::memcpy(p, "$end\n", 5);  // NOLINT(bugprone-not-null-terminated-result): bytes of the body, no C string
  p += 5;
  sink.Commit(p);
  c.ForEachChange(0, n - 1, mask, [&](SamplePos k, uint16_t w) {
    const uint16_t diff = uint16_t((w ^ prev) & mask);
    prev = w;
    p = sink.Room(perSample);
    *p++ = '#';
    p = PutUint(p, stamp(k));
    *p++ = '\n';
    for (size_t i = 0; i < vars.size(); ++i) {
      if (!(diff & varMask[i])) continue;
      if (wireBit[i] >= 0) {
        p[0] = char('0' + ((w >> wireBit[i]) & 1));
        p[1] = vars[i].Id;
        p[2] = '\n';
        p += 3;
      } else {
        p = PutValue(p, vars[i], w);
      }
    }
    sink.Commit(p);
  });
  p = sink.Room(perSample);
  *p++ = '#';
  p = PutUint(p, stamp(n));
  *p++ = '\n';
  sink.Commit(p);
}

std::string WriteVcd(const CaptureState& st, const SampleRate& rate) {
  std::string text;
  ByteOut out([&text](const char* p, size_t n) { text.append(p, n); });
  WriteVcd(st, rate, out);
  out.Flush();
  return text;
}

void WriteVcdFile(const std::string& path, const CaptureState& st, const SampleRate& rate) {
  WriteFileAtomically(path, [&](ByteOut& out) { WriteVcd(st, rate, out); });
}

}  // namespace zv
