// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/measure.h"

namespace zv {

// The edge at or before s opens the pulse and the next edge after s closes it; the cycle is then
// sought after the pulse and, failing that, before it. With edges at 10, 15 and 20 and s at 12,
// the width is 5 and the period 10.
Pulse PulseAt(const EdgeIndex& index, int channel, uint64_t s) {
  constexpr uint64_t kNone = EdgeIndex::kNone;
  Pulse p;
  p.Level = index.Level(channel, s);
  const uint64_t open = index.PrevEdge(channel, s);
  const uint64_t close = index.NextEdge(channel, s);
  p.StartKnown = open != kNone;
  p.EndKnown = close != kNone;
  p.First = p.StartKnown ? open : 0;
  p.Last = p.EndKnown ? close - 1 : index.Last();
  // With one end missing there is no width to build a cycle from, so Period stays 0.
  if (!p.Complete()) return p;

  const uint64_t width = close - open;
  const uint64_t after = index.NextEdge(channel, close);  // the next edge of the opening's direction
  if (after != kNone) {
    p.Period = after - open;
    p.HighInPeriod = p.Level ? width : after - close;
    return p;
  }
  // The test of open keeps open - 1 from wrapping when the opening edge is at sample 0.
  const uint64_t before = open > 0 ? index.PrevEdge(channel, open - 1) : kNone;
  if (before != kNone) {
    p.Period = close - before;
    p.HighInPeriod = p.Level ? width : open - before;
  }
  return p;
}

RangeStats MeasureRange(const EdgeIndex& index, int channel, uint64_t from, uint64_t to) {
  RangeStats r;
  uint64_t first = EdgeIndex::kNone, previous = 0;
  int firstLevel = 0;
  uint64_t high = 0;  // high samples from the first edge to the edge just visited
  index.ForEachEdge(channel, from, to, [&](uint64_t e, int level) {
    if (level) ++r.Rising;
    else ++r.Falling;
    if (first == EdgeIndex::kNone) {
      first = e;
      firstLevel = level;
    } else {
      const uint64_t width = e - previous;
      if (!level) high += width;  // a falling edge closes a high pulse
      // Shortest starts at 0, so the first pulse is taken by count, before Pulses is raised.
      r.Shortest = r.Pulses == 0 || width < r.Shortest ? width : r.Shortest;
      r.Longest = width > r.Longest ? width : r.Longest;
      ++r.Pulses;
      // Totals are copied only when a cycle closes, so a trailing half cycle stays out. Rising at
      // 10 and 20, falling at 14 and 26 gives one cycle of 10 samples, 4 of them high, but three
      // pulses.
      if (level == firstLevel) {
        ++r.Cycles;
        r.CycleSpan = e - first;
        r.HighInCycles = high;
      }
    }
    previous = e;
  });
  return r;
}

}  // namespace zv
