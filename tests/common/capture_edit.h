// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Tests set a capture up in place: the state's capture is replaced by a copy
// they may change (none is made while the state alone holds it), and the
// capture counts as new, as after any SetCapture.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/capture_state.h"
#include "model/sample_period.h"

namespace zv::test {

inline Capture& EditCapture(CaptureState& st) {
  if (st.Cap.use_count() != 1) st.Cap = std::make_shared<Capture>(*st.Cap);
  ++st.CaptureSerial;
  return const_cast<Capture&>(*st.Cap);  // every capture is made as a Capture (SetCapture, EmptyCapture)
}

// The capture's words as one array to change in place (a store by blocks is
// made flat first).
inline std::vector<uint16_t>& Samples(CaptureState& st) { return EditCapture(st).EditWords(); }

// Every word the capture holds, to read: the flat store's own array, or a
// copy of a store by blocks (kept while the same store is asked for).
inline const std::vector<uint16_t>& Words(const Capture& c) {
  if (c.Store.IsFlat()) return c.Store.FlatWords();
  static thread_local std::vector<uint16_t> copy;
  static thread_local const SampleStore* of = nullptr;
  static thread_local size_t bytes = 0;
  if (of != &c.Store || copy.size() != c.Held() || bytes != c.Store.Bytes()) {
    copy = c.Words(0, c.Held());
    of = &c.Store;
    bytes = c.Store.Bytes();
  }
  return copy;
}
inline const std::vector<uint16_t>& Words(const CaptureState& st) { return Words(*st.Cap); }

// The first n words of a store (every one by default), as one array.
inline std::vector<uint16_t> StoreWords(const SampleStore& s, uint64_t n = UINT64_MAX) {
  std::vector<uint16_t> w(std::min<uint64_t>(n, s.Length()));
  s.Read(0, w);
  return w;
}
// Whether a store's words are the first of words.
inline bool SameWords(const SampleStore& s, const std::vector<uint16_t>& words) {
  const std::vector<uint16_t> w = StoreWords(s);
  return w.size() <= words.size() && std::equal(w.begin(), w.end(), words.begin());
}

// Words as a store to share with a decode run.
inline std::shared_ptr<const SampleStore> SharedWords(std::vector<uint16_t> words) {
  return std::make_shared<const SampleStore>(SampleStore::Flat(std::move(words)));
}

// The capture in memory as one the analyser took at period-box entry i.
inline void SetCapturePeriod(CaptureState& st, int i) {
  Capture& c = EditCapture(st);
  c.Source = CaptureSource::Analyser;
  c.Rate = i >= 0 ? SampleRate::OfEntry(kSamplePeriods[size_t(i)]) : SampleRate();
  c.Clock = ClockOfEntry(i);
}

// The capture in memory as one read from a file at rate.
inline void SetFileRate(CaptureState& st, const SampleRate& rate) {
  Capture& c = EditCapture(st);
  c.Source = CaptureSource::File;
  c.Rate = rate;
  c.Clock = CaptureClock::Internal;
}

// The period-box entry of the capture in memory (-1: none).
inline int CapturePeriodIndex(const CaptureState& st) { return PeriodIndexOf(*st.Cap); }

// The exact rate of a capture whose rate is no entry of the period box
// (none otherwise).
inline SampleRate FileRate(const CaptureState& st) {
  return st.Cap->Source == CaptureSource::File && PeriodIndexOf(*st.Cap) < 0 ? st.Cap->Rate : SampleRate();
}

}  // namespace zv::test
