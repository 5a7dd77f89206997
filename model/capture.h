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
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/capture_tables.h"
#include "model/sample_rate.h"
#include "model/sample_store.h"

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
  // The sample words, bit i = channel i+1, kept by blocks (SampleStore): at
  // least AddrEnd + 1 of them (the analyser's memory and a capture data file
  // hold 512K words whatever the depth; the words past AddrEnd are what the
  // memory held). Read them through the functions below.
  SampleStore Store;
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
  // The words held: Length() or more (what the memory held past AddrEnd).
  SamplePos Held() const { return Store.Length(); }
  uint16_t At(SamplePos k) const { return Store.At(k); }
  // Copies the words first .. first + out.size() - 1 (all held) into out.
  void Read(SamplePos first, std::span<uint16_t> out) const { Store.Read(first, out); }
  // The words first .. first + count - 1, cut to the words held.
  std::vector<uint16_t> Words(SamplePos first, SamplePos count) const;
  // The channels changing at a sample k of first < k <= last.
  uint16_t ChangesIn(SamplePos first, SamplePos last) const { return Store.ChangesIn(first, last); }
  // f(k, word) for each sample k of first < k <= last where a channel of
  // mask changes, in order; an f returning bool stops the walk with false.
  template <class F>
  void ForEachChange(SamplePos first, SamplePos last, uint16_t mask, F&& f) const {
    if (Held() > 0) Store.ForEachChange(first, last, mask, std::forward<F>(f));
  }
  // The first k of from < k <= last where a channel of mask changes, or
  // last + 1.
  SamplePos NextChange(SamplePos from, SamplePos last, uint16_t mask) const {
    return Held() > 0 ? Store.NextChange(from, last, mask) : last + 1;
  }
  // The last k of 0 < k <= from where a channel of mask changes, or 0.
  SamplePos PrevChange(SamplePos from, uint16_t mask) const { return Held() > 0 ? Store.PrevChange(from, mask) : 0; }
  // Words 0 .. n - 1 (cut to the words held) as one array: the flat
  // store's own, or a copy made into copy.
  std::span<const uint16_t> Contiguous(SamplePos n, std::vector<uint16_t>& copy) const;
  // Makes words (none or more) the samples held: flat when short, by blocks
  // when long.
  void SetSamples(std::span<const uint16_t> words) { Store = SampleStore::Fitting(words); }
  void SetStore(SampleStore s) { Store = std::move(s); }
  // The words as one array to fill or change in place (a store by blocks is
  // made flat first): for code that builds a capture word by word.
  std::vector<uint16_t>& EditWords() {
    if (!Store.IsFlat()) Store = SampleStore::Flat(Words(0, Held()));
    return Store.FlatWords();
  }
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
