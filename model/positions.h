// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversions of plot positions (doubles in sample units) to whole sample
// indices: truncated toward zero, without undefined behaviour for values no
// sample index can hold.
#include <cmath>
#include <cstdint>

#include "model/capture_state.h"

namespace zv {

// trunc(x) as a signed 64-bit number (NaN gives 0, huge values saturate).
inline int64_t TruncPos(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 4e18) return int64_t(4e18);
  if (x <= -4e18) return -int64_t(4e18);
  return int64_t(std::trunc(x));
}

// A sample index of a capture whose last sample is last: trunc(x) limited
// to 0..last.
inline SamplePos SampleAt(double x, SamplePos last) {
  const int64_t p = TruncPos(x);
  if (p < 0) return 0;
  return SamplePos(p) > last ? last : SamplePos(p);
}

}  // namespace zv
