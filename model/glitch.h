// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Glitches: a channel level that lasts exactly one sample. Counted over the
// whole capture (samples 0..AddrEnd), all 16 channels, and optionally
// removed by giving the pulse the level of the sample after it.
#include <cstdint>
#include <string>

#include "model/capture_state.h"

namespace zv {

// Counts the glitches of samples 0..last (each channel separately). A level
// change between samples 0 and 1 counts as a glitch of sample 0.
uint64_t CountGlitches(const Capture& c, SamplePos last);
// The same count; each glitch at sample k-1 takes the level of sample k.
uint64_t FilterGlitches(Capture& c, SamplePos last);
// CountGlitches over the capture in memory up to AddrEnd; with filter on,
// the filtered capture takes its place (a new capture: what was derived
// from the old samples is redone).
uint64_t CheckGlitches(CaptureState& st, bool filter);

inline constexpr const char* kTextGlitchesPrefix = "检测到毛刺";
inline constexpr const char* kTextGlitchesSuffix = "个";
inline constexpr const char* kTextNoGlitch = "没有检测到毛刺";

// What the glitch check says: "检测到毛刺N个", or "没有检测到毛刺" for none.
std::string GlitchCountText(uint64_t n);

}  // namespace zv
