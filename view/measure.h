// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Measurements of one channel of a capture over its edge index: the pulse
// under a sample with the cycle it is in, and the edges, cycles and pulses
// of a range. Figures are in samples; view/measure_text.h writes them as
// times.
#include <cstdint>

#include "view/edge_index.h"

namespace zv {

// The run of one level that holds a sample. Without an edge before it the
// pulse began before the capture (First is 0 and its start is unknown);
// without one after it, it goes on past the capture (Last is AddrEnd).
struct Pulse {
  int Level = 0;
  uint64_t First = 0;
  uint64_t Last = 0;
  bool StartKnown = false;  // an edge opens it at First
  bool EndKnown = false;    // an edge closes it after Last
  // The cycle it is in: from its opening edge to the next edge of the same
  // direction (this pulse and the one after it), or, when the capture ends
  // before that edge, from the previous edge of that direction to its
  // closing edge (the pulse before it and this one). 0: no whole cycle.
  uint64_t Period = 0;
  uint64_t HighInPeriod = 0;  // samples of that cycle at the high level

  bool Complete() const { return StartKnown && EndKnown; }
  uint64_t Width() const { return Last - First + 1; }
};

// The pulse of channel (0..15) that holds sample s (s <= Last of the index).
Pulse PulseAt(const EdgeIndex& index, int channel, uint64_t s);

// What a channel does in the samples [from, to] (to limited to the capture):
// its edges e with from < e <= to, the whole cycles from the first of them
// to the last edge of the same direction, and the pulses that lie whole in
// the range (between two of its edges).
struct RangeStats {
  uint64_t Rising = 0;
  uint64_t Falling = 0;
  uint64_t Cycles = 0;        // whole cycles (0: fewer than two edges of one direction)
  uint64_t CycleSpan = 0;     // samples those cycles take
  uint64_t HighInCycles = 0;  // samples of them at the high level
  uint64_t Pulses = 0;        // complete pulses
  uint64_t Shortest = 0;      // their shortest and longest widths
  uint64_t Longest = 0;
};

RangeStats MeasureRange(const EdgeIndex& index, int channel, uint64_t from, uint64_t to);

}  // namespace zv
