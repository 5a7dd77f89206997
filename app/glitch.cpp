#include "app/glitch.h"

#include <algorithm>
#include <bit>

namespace zv {

uint32_t CheckGlitches(CaptureState& st, bool filter) {
  if (st.SampleBuf.empty()) return 0;
  uint16_t* buf = st.SampleBuf.data();
  const uint32_t end = std::min<uint32_t>(st.AddrEnd, uint32_t(st.SampleBuf.size() - 1));
  // Channels that changed level at the previous step; all of them count as
  // just changed before sample 1.
  uint16_t changed = 0xFFFF;
  uint32_t count = 0;
  // prev is the captured word k-1: step k only ever writes sample k-1 after
  // comparing it, so each comparison sees captured values.
  uint16_t prev = buf[0];
  for (uint32_t k = 1; k <= end; ++k) {
    const uint16_t cur = buf[k];
    if (cur == prev) {
      changed = 0;
      continue;
    }
    const uint16_t diff = uint16_t(cur ^ prev);
    const uint16_t pulses = uint16_t(diff & changed);  // changed at step k-1 and again now
    if (pulses) {
      count += uint32_t(std::popcount(pulses));
      if (filter) buf[k - 1] = uint16_t((prev & ~pulses) | (cur & pulses));
    }
    changed = diff;
    prev = cur;
  }
  return count;
}

void MenuCheckClick(MainForm& f) {
  uint32_t n = CheckGlitches(f.St, false);
  if (n != 0) f.ShowMessage(kTextGlitchesPrefix + std::to_string(n) + kTextGlitchesSuffix);
  else f.ShowMessage(kTextNoGlitch);
}

void MenuFilterClick(MainForm& f) {
  CheckGlitches(f.St, true);
  f.ShowMessage(kTextFilterDone);
  f.RequestRedraw();
}

}  // namespace zv
