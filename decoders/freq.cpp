// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/freq.h"

#include <stdexcept>

#include "model/frequency.h"

namespace zv {

// The time base is checked before r is handed to BeginDecode, so that a throw here leaves the
// caller's result as it was.
void MeasureFrequencies(const DecodeInput& in, FreqResult& r) {
  if (!in.Rate.HasTimeBase()) throw std::invalid_argument("frequency measurement needs a sample period");
  if (!BeginDecode(in, r)) return;
  const SampleRange range = r.Range;
  const ChannelEdges edges = in.Samples.Flat() ? CountRisingEdges(in.Samples.Flat(), range.Start, range.End)
                                               : CountRisingEdges(in.Samples.Store(), range.Start, range.End);
  r.Spans.resize(16);
  for (int c = 0; c < 16; ++c) {
    const EdgeStats& e = edges[c];
    FreqChannel& fc = r.Channels[c];
    // A last edge of 0 stands for no edge seen; FirstEdge then falls back to the range start.
    fc = {e.last == 0 ? range.Start : e.first, e.last, e.periods, EdgeFrequencyHz(e, in.Rate)};
    LineWriter line(r.Lines);
    // The channel number as two digits: c = 9 gives 10 / 10 = 1 and 10 % 10 = 0, hence "10".
    line.Put(std::string_view("0123456789").substr(size_t((c + 1) / 10), 1))
        .Put(std::string_view("0123456789").substr(size_t((c + 1) % 10), 1))
        .Put(".Channel：");
    // Two periods take three rising edges.
    line.Put(fc.PeriodCount < 2 ? std::string("0Hz") : FormatFrequency(fc.Hz));
    line.End(c);
    r.Spans[c] = {fc.FirstEdge, fc.LastEdge};
  }
}

FreqResult MeasureFrequencies(const DecodeInput& in) {
  FreqResult r;
  MeasureFrequencies(in, r);
  return r;
}

}  // namespace zv
