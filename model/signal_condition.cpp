// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/signal_condition.h"

#include <array>
#include <stdexcept>

namespace zv {

namespace {

// Throws and does not return, so the parsers below can use it as the last branch of a chain. The
// text is the whole condition, not the piece being parsed, which is why the helpers carry it
// along.
[[noreturn]] void Bad(std::string_view text, const std::string& why) {
  throw std::invalid_argument("信号条件“" + std::string(text) + "”无效：" + why);
}

// "500ns", "1.5us": the time in ps (rounded down below a ps).
uint64_t ParseTimePs(std::string_view whole, std::string_view t) {
  size_t i = 0;
  uint64_t mantissa = 0, scale = 1;
  bool digits = false, point = false;
  for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      if (point) Bad(whole, "时间的数字不对");
      point = true;
      continue;
    }
    // Checked before the multiplication: a mantissa of at most 10^14 grows to at most 10^15 + 9,
    // well within 64 bits.
    if (mantissa > 100'000'000'000'000ull) Bad(whole, "时间太长");
    mantissa = mantissa * 10 + uint64_t(t[i] - '0');
    if (point) scale *= 10;
    digits = true;
  }
  if (!digits) Bad(whole, "缺少时间");
  const std::string_view unit = t.substr(i);
  uint64_t ps = 0;
  if (unit == "s") ps = 1'000'000'000'000ull;
  else if (unit == "ms") ps = 1'000'000'000ull;
  else if (unit == "us") ps = 1'000'000ull;
  else if (unit == "ns") ps = 1'000ull;
  else if (unit == "ps") ps = 1;
  else Bad(whole, "缺少时间单位（s、ms、us、ns、ps）");
  // "1.5us" arrives as mantissa 15, scale 10 and ps 1,000,000, giving 1,500,000 ps.
  const long double v = (long double)mantissa * (long double)ps / (long double)scale;
  if (v > 1e18L) Bad(whole, "时间太长");
  // Rejects zero and fractions below one ps, which the cast would otherwise turn into a time of 0.
  if (v < 1) Bad(whole, "时间必须大于0");
  return uint64_t(v);
}

uint64_t ParseCount(std::string_view whole, std::string_view t) {
  // Twelve digits at most keeps the value far inside the range of stoull, so it cannot throw
  // out_of_range here.
  if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string_view::npos)
    Bad(whole, "个数必须是整数");
  return std::stoull(std::string(t));
}

// The number of ps of n samples, as a fraction compared exactly: n * num / den.
bool Longer(const SampleRate& r, SamplePos n, uint64_t ps) {
  // Cross-multiplied in 128 bits, so there is no division to round. The comparison is strict: with
  // a 10,000 ps period, 5 samples are neither longer nor shorter than 50,000 ps.
  return (unsigned __int128)n * r.PsNum() > (unsigned __int128)ps * r.PsDen();
}
bool Shorter(const SampleRate& r, SamplePos n, uint64_t ps) {
  return (unsigned __int128)n * r.PsNum() < (unsigned __int128)ps * r.PsDen();
}

}  // namespace

SignalCondition ParseSignalCondition(std::string_view text) {
  SignalCondition c;
  // Splits at the first sign; a second one lands in the value, where the number parsers reject it.
  const size_t cmp = text.find_first_of("<>");
  if (cmp == std::string_view::npos) Bad(text, "缺少 < 或 >");
  std::string_view head = text.substr(0, cmp);
  const std::string_view value = text.substr(cmp + 1);
  std::string_view kind = head, channel;
  if (const size_t colon = head.find(':'); colon != std::string_view::npos) {
    kind = head.substr(0, colon);
    channel = head.substr(colon + 1);
  }
  if (kind == "pulse")
    c.What = text[cmp] == '<' ? SignalCondition::Kind::PulseShorter : SignalCondition::Kind::PulseLonger;
  else if (kind == "gap" && text[cmp] == '>') c.What = SignalCondition::Kind::GapLonger;
  else if (kind == "glitches" && text[cmp] == '>') c.What = SignalCondition::Kind::GlitchesAbove;
  else Bad(text, "应为 pulse:N<时间、pulse:N>时间、gap:N>时间 或 glitches:N>个数");
  if (!channel.empty()) {
    const uint64_t n = ParseCount(text, channel);
    if (n < 1 || n > 16) Bad(text, "通道必须在1到16之间");
    // Channels are 1 to 16 in the text but 0 to 15 in the struct; SignalConditionText adds the 1
    // back.
    c.Channel = int(n) - 1;
  } else if (c.What != SignalCondition::Kind::GlitchesAbove) {
    Bad(text, "缺少通道（如 pulse:12<500ns）");
  }
  if (c.What == SignalCondition::Kind::GlitchesAbove) c.Count = ParseCount(text, value);
  else c.TimePs = ParseTimePs(text, value);
  return c;
}

std::string SignalConditionText(const SignalCondition& c) {
  std::string s;
  switch (c.What) {
    case SignalCondition::Kind::PulseShorter: s = "pulse"; break;
    case SignalCondition::Kind::PulseLonger: s = "pulse"; break;
    case SignalCondition::Kind::GapLonger: s = "gap"; break;
    case SignalCondition::Kind::GlitchesAbove: s = "glitches"; break;
  }
  if (c.Channel >= 0) s += ":" + std::to_string(c.Channel + 1);
  s += c.What == SignalCondition::Kind::PulseShorter ? "<" : ">";
  if (c.What == SignalCondition::Kind::GlitchesAbove) return s + std::to_string(c.Count);
  static const std::pair<uint64_t, const char*> kUnits[] = {
      {1'000'000'000'000ull, "s"}, {1'000'000'000ull, "ms"}, {1'000'000ull, "us"}, {1'000ull, "ns"}, {1, "ps"}};
  // Takes the largest unit that divides the time exactly, so no decimals are printed and parsing
  // the text gives the same time: 1,500,000 ps becomes "1500ns", not "1.5us".
  for (const auto& [ps, unit] : kUnits)
    if (c.TimePs % ps == 0) return s + std::to_string(c.TimePs / ps) + unit;
  return s + std::to_string(c.TimePs) + "ps";
}

std::optional<SignalMatch> FindSignalMatch(const Capture& c, const SignalCondition& cond) {
  // The last sample to examine, inclusive: the smaller of the two lengths less one.
  const SamplePos last = c.Length() - 1 < c.Held() ? c.Length() - 1 : c.Held() - 1;
  if (cond.What == SignalCondition::Kind::GlitchesAbove) {
    // A glitch: a level lasting one sample, edges at k and k + 1 (per channel).
    uint64_t count = 0;
    std::optional<SignalMatch> match;
    const uint16_t mask = cond.Channel >= 0 ? uint16_t(1u << cond.Channel) : uint16_t(0xFFFF);
    std::array<SamplePos, 16> lastEdge;
    // No edge seen yet: this value plus 1 wraps to 0, which cannot equal an edge position k, as k
    // is at least 1.
    lastEdge.fill(~SamplePos(0));
    // The change between samples 0 and 1 is a glitch of sample 0, as the
    // glitch check counts; the channels count together, in sample order.
    c.ForEachChange(0, last, mask, [&](SamplePos k, uint16_t word) {
      // The callback returns nothing to stop the walk, so later calls must leave the first match
      // alone.
      if (match) return;
      const uint16_t changed = uint16_t((word ^ c.At(k - 1)) & mask);
      for (int ch = 0; ch < 16; ++ch) {
        if ((changed >> ch & 1) == 0) continue;
        // With edges at 1, 2, 5 and 6 on one channel, samples 0, 1 and 5 count; for a Count of 2
        // the third exceeds it and the match is 5..5.
        if (k == 1 || lastEdge[size_t(ch)] + 1 == k) {
          if (++count > cond.Count && !match) match = SignalMatch{k - 1, k - 1};
        }
        lastEdge[size_t(ch)] = k;
      }
    });
    return match;
  }
  if (!c.Rate.HasTimeBase()) throw std::invalid_argument("信号条件的时间需要采样周期（外部时钟的采集没有时基）");
  // Time conditions need a Channel of 0 to 15; the parser ensures it, and code filling the struct
  // itself must too.
  const uint16_t mask = uint16_t(1u << cond.Channel);
  std::optional<SignalMatch> match;
  SamplePos prev = 0;
  bool edgeBefore = false;  // prev is an edge (not the capture's start)
  c.ForEachChange(0, last, mask, [&](SamplePos k, uint16_t) {
    if (match) return;
    const SamplePos n = k - prev;  // the level lasted samples prev .. k-1
    // A gap may begin at the capture's start, but a pulse needs an edge on both sides. With edges
    // at 10 and 14, samples 0..9 are tested only as a gap, while 10..13 can be either.
    if (cond.What == SignalCondition::Kind::GapLonger      ? Longer(c.Rate, n, cond.TimePs)
        : !edgeBefore                                      ? false
        : cond.What == SignalCondition::Kind::PulseShorter ? Shorter(c.Rate, n, cond.TimePs)
                                                           : Longer(c.Rate, n, cond.TimePs))
      match = SignalMatch{prev, k - 1};
    prev = k;
    edgeBefore = true;
  });
  // The stretch after the last edge has no closing edge, so the walk never tested it. With last 99
  // and prev 90 it is 10 samples; without edges prev is 0 and the whole range is one gap.
  if (!match && cond.What == SignalCondition::Kind::GapLonger && Longer(c.Rate, last + 1 - prev, cond.TimePs))
    match = SignalMatch{prev, last};
  return match;
}

}  // namespace zv
