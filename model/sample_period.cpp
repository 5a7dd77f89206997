// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/sample_period.h"

#include "model/cp936.h"
#include "model/errors.h"

namespace zv {

const SamplePeriod* FindSamplePeriod(std::string_view text) {
  for (const SamplePeriod& p : kSamplePeriods) {
    // Exact text match; the pointer leads into the constant table and so stays valid for the whole
    // run.
    if (p.Text == text) return &p;
  }
  return nullptr;
}

int SamplePeriodIndex(std::string_view text) {
  const SamplePeriod* p = FindSamplePeriod(text);
  return p ? int(p - kSamplePeriods.data()) : -1;
}

const SamplePeriod* SamplePeriodOfNs(uint64_t ns) {
  for (const SamplePeriod& p : kSamplePeriods) {
    // The external-clock entries have Ns 0, so without the External test a period of 0 would find
    // the rising-edge entry.
    if (!p.External && p.Ns == ns) return &p;
  }
  return nullptr;
}

bool IsExternalClock(std::string_view text) {
  const SamplePeriod* p = FindSamplePeriod(text);
  return p && p->External;
}

uint32_t PeriodNs(const std::string& text) {
  const SamplePeriod* p = FindSamplePeriod(text);
  if (p && !p->External) return p->Ns;
  const std::string bytes = Utf8ToCp936(text);
  // The cut is made in code page 936 bytes, where a Chinese character takes two, so one whole
  // character goes. Texts under two bytes are quoted as ''.
  const size_t cut = bytes.size() >= 2 ? bytes.size() - 2 : 0;
  throw ConversionError("'" + Cp936ToUtf8(bytes.substr(0, cut)) + "' is not a valid integer value");
}

}  // namespace zv
