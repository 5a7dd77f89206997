// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/glitch.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "model/sample_store.h"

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

// Over a store by blocks: a glitch is a channel changing at two adjacent samples: a change at k - 1
// and again at k makes sample k - 1 a one-sample pulse on the channels both
// changes share. Before sample 1 every channel counts as just changed, so a
// change at sample 1 is a glitch of sample 0. Only changes are visited, so an
// idle stretch costs nothing.
// Calls pulse(k - 1, channels) for each pulse of samples 0 .. last - 1, then
// returns the count of pulses on all channels.
template <class F>
uint64_t WalkPulses(const Capture& c, SamplePos last, F&& pulse) {
  SamplePos prevK = 0;
  uint16_t prevDiff = 0xFFFF, prevWord = c.At(0);
  uint64_t count = 0;
  c.ForEachChange(0, last, 0xFFFF, [&](SamplePos k, uint16_t w) {
    const uint16_t diff = uint16_t(w ^ prevWord);
    if (k == prevK + 1) {
      const uint16_t p = uint16_t(diff & prevDiff);
      if (p != 0) {
        count += uint64_t(std::popcount(p));
        pulse(prevK, p);
      }
    }
    prevK = k;
    prevDiff = diff;
    prevWord = w;
  });
  return count;
}

}  // namespace

uint64_t CountGlitches(const Capture& c, SamplePos last) {
  if (c.Held() == 0) return 0;
  if (c.Store.IsFlat()) return Scan<false>(c.Store.FlatWords().data(), std::min<SamplePos>(last, c.Held() - 1));
  return WalkPulses(c, std::min<SamplePos>(last, c.Held() - 1), [](SamplePos, uint16_t) {});
}

uint64_t FilterGlitches(Capture& c, SamplePos last) {
  if (c.Held() == 0) return 0;
  if (c.Store.IsFlat()) return Scan<true>(c.Store.FlatWords().data(), std::min<SamplePos>(last, c.Held() - 1));
  // The filtered words: each pulse's sample takes the level of the sample
  // after it; runs of the old words between. Samples past last stay.
  SampleStoreBuilder out;
  SamplePos next = 0;                         // the first sample not yet appended
  const auto copyUpTo = [&](SamplePos end) {  // samples next .. end - 1, unchanged
    while (next < end) {
      const SamplePos change = c.NextChange(next, end - 1, 0xFFFF);
      out.AppendRun(c.At(next), change - next);
      next = change;
    }
  };
  const uint64_t n = WalkPulses(c, std::min<SamplePos>(last, c.Held() - 1), [&](SamplePos k, uint16_t p) {
    copyUpTo(k);
    out.AppendRun(uint16_t(c.At(k) ^ p), 1);
    next = k + 1;
  });
  if (n == 0) return 0;
  copyUpTo(c.Held());
  c.SetStore(out.Finish());
  return n;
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
