// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/capture.h"

#include "model/sample_period.h"

namespace zv {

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

CapturePtr EmptyCapture() {
  auto c = std::make_shared<Capture>();
  c->SampleBuf.assign(kSampleWords, 0);
  c->AddrEnd = kSampleWords - 1;
  return c;
}

}  // namespace zv
