#include "decoders/freq.h"

#include <bit>
#include <stdexcept>
#include <cstring>

#include "model/frequency.h"

namespace zv {

namespace {

// Byte lane i of the result is bit i of the 8-bit index: 8 counters at once.
struct Lanes {
  uint64_t v[256];
  constexpr Lanes() : v() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) v[b] |= uint64_t(1) << (8 * i);
  }
};
constexpr Lanes kLanes;

// Rising edges per channel over samples[begin..end]: edges at i > begin,
// where bit c is 0 at i - 1 and 1 at i.
void CountEdges(const uint16_t* s, uint32_t begin, uint32_t end, std::array<FreqChannel, 16>& ch) {
  std::array<uint64_t, 16> count{};
  // First edges: forward until every channel that has one is found.
  uint16_t seen = 0;
  uint16_t all = 0;
  {
    uint16_t prev = s[begin];
    for (uint32_t i = begin + 1; i <= end; ++i) {
      const uint16_t w = s[i];
      const uint16_t rise = uint16_t(~prev & w);
      all |= rise;
      prev = w;
      uint16_t fresh = uint16_t(rise & ~seen);
      if (fresh) {
        seen |= fresh;
        while (fresh) {
          const int c = std::countr_zero(unsigned(fresh));
          fresh = uint16_t(fresh & (fresh - 1));
          ch[c].FirstEdge = i;
        }
        if (seen == 0xFFFF) break;
      }
    }
  }
  // Edge counts: eight byte-wide counters per 64-bit lane, flushed before
  // they can overflow.
  {
    uint64_t lo = 0, hi = 0;
    int inLane = 0;
    uint16_t prev = s[begin];
    for (uint32_t i = begin + 1; i <= end; ++i) {
      const uint16_t w = s[i];
      const uint16_t rise = uint16_t(~prev & w);
      prev = w;
      lo += kLanes.v[rise & 0xFF];
      hi += kLanes.v[rise >> 8];
      if (++inLane == 255) {
        for (int c = 0; c < 8; ++c) {
          count[c] += (lo >> (8 * c)) & 0xFF;
          count[c + 8] += (hi >> (8 * c)) & 0xFF;
        }
        lo = hi = 0;
        inLane = 0;
      }
    }
    for (int c = 0; c < 8; ++c) {
      count[c] += (lo >> (8 * c)) & 0xFF;
      count[c + 8] += (hi >> (8 * c)) & 0xFF;
    }
  }
  // Last edges: backward until every channel with an edge is found.
  {
    uint16_t found = 0;
    for (uint32_t i = end; i > begin && found != all; --i) {
      uint16_t fresh = uint16_t(~s[i - 1] & s[i] & ~found);
      found |= fresh;
      while (fresh) {
        const int c = std::countr_zero(unsigned(fresh));
        fresh = uint16_t(fresh & (fresh - 1));
        ch[c].LastEdge = i;
      }
    }
  }
  for (int c = 0; c < 16; ++c) ch[c].PeriodCount = count[c] > 0 ? uint32_t(count[c] - 1) : 0;
}

}  // namespace

void MeasureFrequencies(const DecodeInput& in, FreqResult& r) {
  if (!in.Rate.HasTimeBase()) throw std::invalid_argument("frequency measurement needs a sample period");
  if (!BeginDecode(in, r)) return;
  const SampleRange range = r.Range;
  for (FreqChannel& c : r.Channels) c = {range.Start, 0, 0, 0};
  CountEdges(in.Samples.data(), range.Start, range.End, r.Channels);
  r.Spans.resize(16);
  for (int c = 0; c < 16; ++c) {
    FreqChannel& fc = r.Channels[c];
    LineWriter line(r.Lines);
    line.Put(std::string_view("0123456789").substr(size_t((c + 1) / 10), 1))
        .Put(std::string_view("0123456789").substr(size_t((c + 1) % 10), 1))
        .Put(".Channel：");
    if (fc.PeriodCount < 2) {
      line.Put("0Hz");
    } else {
      fc.Hz = in.Rate.FrequencyOf(double(fc.LastEdge - fc.FirstEdge), fc.PeriodCount);
      line.Put(FormatFrequency(fc.Hz));
    }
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
