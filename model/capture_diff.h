// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Two captures compared: where, per channel, their samples differ, with the
// second capture placed against the first by their trigger samples, their
// first samples or an offset. The walk follows the changes of both captures
// (the store's summaries skip what changes in neither), so two long idle
// captures compare as fast as two short busy ones.
//
// A tolerance of k samples takes an edge of one capture within k samples of
// the same channel's edge in the other as the same edge: a difference that
// starts at an edge of one and ends at an edge of the other no more than k
// samples later is no difference. A pulse in one capture only (both its edges
// in the same capture) is one, however short.
#include <cstdint>
#include <string>
#include <vector>

#include "model/capture.h"
#include "model/sample_store.h"

namespace zv {

enum class DiffAlign : uint8_t { Start, Trigger, Offset };

struct DiffOptions {
  DiffAlign Align = DiffAlign::Start;
  int64_t Offset = 0;      // Align Offset: the second capture's sample 0 at the first's sample Offset
  uint64_t Tolerance = 0;  // samples of edge jitter taken as the same edge
  uint16_t Channels = 0xFFFF;
};

// A stretch where the captures differ on some channels: samples First ..
// First + Length - 1 of the first capture.
struct DiffSpan {
  SamplePos First = 0;
  SamplePos Length = 0;
  uint16_t Channels = 0;  // bit i: channel i + 1
  bool operator==(const DiffSpan&) const = default;
};

struct CaptureDiff {
  // The second capture's sample j is compared with the first's j + Offset.
  int64_t Offset = 0;
  // The samples of the first capture that both have: [OverlapFirst, OverlapEnd).
  SamplePos OverlapFirst = 0;
  SamplePos OverlapEnd = 0;
  // Every sample of either capture has one of the other against it.
  bool Whole = false;
  std::vector<DiffSpan> Spans;  // by First; spans never overlap

  bool Identical() const { return Whole && Spans.empty(); }
  // The first span starting after sample `after`, or the last starting
  // before `before`: an index into Spans, -1 for none.
  long Next(SamplePos after) const;
  long Previous(SamplePos before) const;
};

// The offset the options place the second capture at (trigger: the first's
// trigger sample less the second's).
int64_t DiffOffset(const DiffOptions& o, SamplePos trigA, SamplePos trigB);

// Compares stores of samples; trigA, trigB: their trigger samples.
CaptureDiff DiffStores(const SampleStore& a, SamplePos trigA, const SampleStore& b, SamplePos trigB,
                       const DiffOptions& o);
// Compares two captures of the same rate (SameRate); throws
// std::invalid_argument for captures of different rates.
CaptureDiff DiffCaptures(const Capture& a, const Capture& b, const DiffOptions& o);
// Whether two captures were taken at one rate (both without a time base
// included): only those compare sample for sample.
inline bool SameRate(const Capture& a, const Capture& b) { return a.Rate == b.Rate; }

// "通道1,3,16" for a channel mask.
std::string DiffChannelsText(uint16_t channels);

}  // namespace zv
