// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/glitch.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace zv {

namespace {

// Step k finds the channels that change between samples k-1 and k and also
// changed one step earlier (between k-2 and k-1): sample k-1 is then a
// one-sample pulse on them. The state carried from step to step is the two
// captured words before k (p2, p1); before sample 1 every channel counts as
// just changed, which p2 = ~sample 0 gives. An unchanged word yields no
// change and so clears the "changed" set of every channel.
// Step k writes only sample k-1, after it was read, so every comparison sees
// captured values. Pulses of four steps are counted with one popcount.
template <bool Filter, class Word>
uint64_t Scan(Word* buf, uint64_t end) {
  uint16_t p2 = uint16_t(~buf[0]);
  uint16_t p1 = buf[0];
  uint64_t count = 0;
  uint64_t k = 1;
  auto step = [&](uint64_t i) {
    const uint16_t cur = buf[i];
    const uint16_t pulses = uint16_t((cur ^ p1) & (p1 ^ p2));
    if constexpr (Filter) buf[i - 1] = uint16_t(p1 ^ pulses);  // the pulse takes the level of sample i
    p2 = p1;
    p1 = cur;
    return pulses;
  };
  for (; k + 3 <= end; k += 4) {
    uint64_t four = step(k);
    four |= uint64_t(step(k + 1)) << 16;
    four |= uint64_t(step(k + 2)) << 32;
    four |= uint64_t(step(k + 3)) << 48;
    count += uint64_t(std::popcount(four));
  }
  for (; k <= end; ++k) count += uint64_t(std::popcount(step(k)));
  return count;
}

}  // namespace

uint64_t CountGlitches(const Capture& c, SamplePos last) {
  if (c.SampleBuf.empty()) return 0;
  return Scan<false>(c.SampleBuf.data(), std::min<SamplePos>(last, c.SampleBuf.size() - 1));
}

uint64_t FilterGlitches(Capture& c, SamplePos last) {
  if (c.SampleBuf.empty()) return 0;
  return Scan<true>(c.SampleBuf.data(), std::min<SamplePos>(last, c.SampleBuf.size() - 1));
}

uint64_t CheckGlitches(CaptureState& st, bool filter) {
  if (!filter) return CountGlitches(*st.Cap, st.AddrEnd);
  Capture filtered = *st.Cap;
  const uint64_t n = FilterGlitches(filtered, st.AddrEnd);
  st.SetCapture(std::move(filtered));
  return n;
}

std::string GlitchCountText(uint64_t n) {
  return n != 0 ? kTextGlitchesPrefix + std::to_string(n) + kTextGlitchesSuffix : std::string(kTextNoGlitch);
}

}  // namespace zv
