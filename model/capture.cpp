// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/capture.h"

#include <algorithm>

#include "model/sample_period.h"

namespace zv {

// Matches captures to period-box entries and back, and hands out sample words cut to those held.
// PeriodIndexOf tests the source first, so an empty capture or test pattern gives -1 whatever its
// clock. The rate is looked up only for the internal clock.
int PeriodIndexOf(const Capture& c) {
  if (c.Source == CaptureSource::None || c.Source == CaptureSource::TestPattern) return -1;
  if (c.Clock == CaptureClock::ExternalRising) return SamplePeriodIndex(kTextExternalRising);
  if (c.Clock == CaptureClock::ExternalFalling) return SamplePeriodIndex(kTextExternalFalling);
  const SamplePeriod* p = c.Rate.Entry();
  return p ? int(p - kSamplePeriods.data()) : -1;
}

CaptureClock ClockOfEntry(int index) {
  if (index < 0 || index >= int(kSamplePeriods.size()) || !kSamplePeriods[size_t(index)].External)
    return CaptureClock::Internal;
  return kSamplePeriods[size_t(index)].Text == kTextExternalRising ? CaptureClock::ExternalRising
                                                                   : CaptureClock::ExternalFalling;
}

std::vector<uint16_t> Capture::Words(SamplePos first, SamplePos count) const {
  if (first >= Held()) return {};
  // The early return keeps Held() - first from wrapping: with 100 held, first 90 and count 20 give
  // 10 words.
  std::vector<uint16_t> w(size_t(std::min<SamplePos>(count, Held() - first)));
  Read(first, w);
  return w;
}

std::span<const uint16_t> Capture::Contiguous(SamplePos n, std::vector<uint16_t>& copy) const {
  n = std::min(n, Held());
  // This view borrows the capture's own words and leaves copy untouched; otherwise it points into
  // copy, so both must outlive it.
  if (Store.IsFlat()) return {Store.FlatWords().data(), size_t(n)};
  copy = Words(0, n);
  return copy;
}

CapturePtr EmptyCapture() {
  auto c = std::make_shared<Capture>();
  c->SetSamples(std::vector<uint16_t>(kSampleWords, 0));
  c->AddrEnd = kSampleWords - 1;
  return c;
}

}  // namespace zv
