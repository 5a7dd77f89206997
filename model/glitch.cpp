#include "model/glitch.h"

#include <algorithm>
#include <bit>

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
template <bool Filter>
uint32_t Scan(uint16_t* buf, uint32_t end) {
  uint16_t p2 = uint16_t(~buf[0]);
  uint16_t p1 = buf[0];
  uint32_t count = 0;
  uint32_t k = 1;
  auto step = [&](uint32_t i) {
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
    count += uint32_t(std::popcount(four));
  }
  for (; k <= end; ++k) count += uint32_t(std::popcount(step(k)));
  return count;
}

}  // namespace

uint32_t CheckGlitches(CaptureState& st, bool filter) {
  if (st.SampleBuf.empty()) return 0;
  const uint32_t end = std::min<uint32_t>(st.AddrEnd, uint32_t(st.SampleBuf.size() - 1));
  return filter ? Scan<true>(st.SampleBuf.data(), end) : Scan<false>(st.SampleBuf.data(), end);
}

std::string GlitchCountText(uint32_t n) {
  return n != 0 ? kTextGlitchesPrefix + std::to_string(n) + kTextGlitchesSuffix : std::string(kTextNoGlitch);
}

}  // namespace zv
