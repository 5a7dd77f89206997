// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A condition on the samples of one channel that the analyser's trigger
// (a pattern between two samples) cannot express, checked over a capture
// after it is read back:
//
//   pulse:12<500ns   a level between two edges of channel 12 lasting less
//   pulse:12>2ms     ... or more than the time
//   gap:1>1ms        no edge on channel 1 for more than the time (the
//                    capture's first and last samples end a gap too)
//   glitches:12>5    more than 5 glitches (a level lasting one sample) on
//                    channel 12; "glitches>5": on all 16 channels together
//
// Times take s, ms, us, ns or ps, with decimals ("1.5us").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/capture.h"

namespace zv {

struct SignalCondition {
  enum class Kind : uint8_t { PulseShorter, PulseLonger, GapLonger, GlitchesAbove };
  Kind What = Kind::PulseShorter;
  int Channel = -1;     // 0..15; -1 (glitches only): every channel
  uint64_t TimePs = 0;  // the time of a pulse or gap
  uint64_t Count = 0;   // glitches
  bool operator==(const SignalCondition&) const = default;
};

// Where a condition holds: the samples of the pulse, gap or the glitch that
// went over the count.
struct SignalMatch {
  SamplePos First = 0;
  SamplePos Last = 0;
  bool operator==(const SignalMatch&) const = default;
};

// Throws std::invalid_argument with the reason (in Chinese, as the window
// shows it) for a text that is no condition above.
SignalCondition ParseSignalCondition(std::string_view text);
std::string SignalConditionText(const SignalCondition& c);

// The first place samples 0..c.AddrEnd meet the condition. A time
// condition needs a time base: throws std::invalid_argument without one.
std::optional<SignalMatch> FindSignalMatch(const Capture& c, const SignalCondition& cond);

}  // namespace zv
