// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A capture: its samples, any number of them, with the exact rate they were
// taken at, the channel table and trigger words they were taken or saved
// with, the trigger position and where they came from. A capture is built
// once (by the analyser's read-back, a test pattern, a file's reader) and
// never changed after: the window, a decode on a worker thread and the
// command line share one through a CapturePtr, and a new capture is a new
// value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/capture_tables.h"
#include "model/sample_rate.h"

namespace zv {

// A sample position or count: 64 bits, as a capture may hold more samples
// than 32 bits count.
using SamplePos = uint64_t;

// How the analyser sampled: on its own clock (a capture with a time base),
// or on an edge of the external clock (no time base).
enum class CaptureClock : uint8_t { Internal, ExternalRising, ExternalFalling };

enum class CaptureSource : uint8_t {
  None,         // nothing captured or opened yet: an empty memory
  Analyser,     // read back from the analyser
  TestPattern,  // one of the analyser's test patterns (sampled at no period)
  File,         // read from a file (Path)
};

struct Capture {
  // The sample words, bit i = channel i+1: at least AddrEnd + 1 of them (the
  // analyser's memory and a capture data file hold 512K words whatever the
  // depth; the words past AddrEnd are what the memory held).
  std::vector<uint16_t> SampleBuf;
  SamplePos AddrEnd = 0;  // the last sample of the capture
  SamplePos TrigPst = 0;  // the trigger's sample
  // The exact sample period; no time base: taken on the external clock, a
  // test pattern, or nothing captured yet.
  SampleRate Rate;
  CaptureClock Clock = CaptureClock::Internal;
  ChannelTable Channels;
  TriggerWords Trigger;
  CaptureSource Source = CaptureSource::None;
  std::string Path;  // the file it was read from (Source File)

  SamplePos Length() const { return AddrEnd + 1; }
  // The words held (at least Length()).
  SamplePos Held() const { return SamplePos(SampleBuf.size()); }
  uint16_t At(SamplePos k) const { return SampleBuf[size_t(k)]; }
  // Copies samples first .. first + out.size() - 1 into out.
  void Read(SamplePos first, std::span<uint16_t> out) const {
    std::copy_n(SampleBuf.begin() + std::ptrdiff_t(first), out.size(), out.begin());
  }
  // Calls f(k, word) for every sample k of first < k <= last at which a
  // channel of mask changes, in order.
  template <class F>
  void ForEachChange(SamplePos first, SamplePos last, uint16_t mask, F&& f) const {
    if (last >= Held()) last = Held() - 1;
    for (SamplePos k = first + 1; k <= last; ++k)
      if (((SampleBuf[size_t(k)] ^ SampleBuf[size_t(k - 1)]) & mask) != 0) f(k, SampleBuf[size_t(k)]);
  }
  void SetSamples(std::vector<uint16_t> words) { SampleBuf = std::move(words); }
  // The bytes the samples take.
  size_t Bytes() const { return SampleBuf.size() * sizeof(uint16_t); }
  // The captured samples 0..AddrEnd.
  std::span<const uint16_t> Samples() const { return {SampleBuf.data(), size_t(AddrEnd) + 1}; }
};

using CapturePtr = std::shared_ptr<const Capture>;

// The period box's entry of the capture's period (0..20; the external-clock
// entries by its Clock), or -1: nothing captured yet, a test pattern, or a
// rate no entry has (a file at 16 MHz).
int PeriodIndexOf(const Capture& c);
// The clock of a period-box entry.
CaptureClock ClockOfEntry(int index);

// The memory before anything was captured: 512K zero words, no time base.
CapturePtr EmptyCapture();

}  // namespace zv
