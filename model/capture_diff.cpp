// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/capture_diff.h"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

namespace zv {

namespace {

struct Event {
  SamplePos At;
  uint16_t Word;
};

enum class Side : uint8_t { None, A, B };

// A stretch where one channel differs: [First, End).
struct Run {
  SamplePos First, End;
  uint16_t Bit;
};

// Follows the difference of the two captures channel by channel, one change
// of either at a time, and keeps the runs where a channel differs.
class DiffWalk {
 public:
  DiffWalk(uint16_t words, SamplePos at, uint64_t tolerance) : tolerance_(tolerance), diff_(words) {
    for (unsigned t = 0; t < 16; ++t) {
      start_[t] = at;
      side_[t] = Side::None;
    }
  }
  // The channels in ma changed in the first capture at p, the other
  // channels that toggle in the second (diff: the channels differing from p on).
  void Step(SamplePos p, uint16_t ma, uint16_t diff) {
    for (uint16_t toggles = uint16_t(diff ^ diff_); toggles != 0; toggles &= uint16_t(toggles - 1)) {
      const auto t = unsigned(std::countr_zero(toggles));
      const Side by = ((ma >> t) & 1) ? Side::A : Side::B;
      if ((diff >> t) & 1) {
        start_[t] = p;
        side_[t] = by;
      } else {
        Close(t, p, by);
      }
    }
    diff_ = diff;
  }
  void Finish(SamplePos end) {
    for (uint16_t open = diff_; open != 0; open &= uint16_t(open - 1))
      Close(unsigned(std::countr_zero(open)), end, Side::None);
  }
  std::vector<Run>& Runs() { return runs_; }

 private:
  void Close(unsigned t, SamplePos p, Side by) {
    // An edge of one capture met by the same edge of the other within the
    // tolerance: the same edge.
    const bool jitter = side_[t] != Side::None && by != Side::None && by != side_[t] && p - start_[t] <= tolerance_;
    if (!jitter) runs_.push_back({start_[t], p, uint16_t(t)});
  }

  uint64_t tolerance_;
  uint16_t diff_;
  SamplePos start_[16];
  Side side_[16];
  std::vector<Run> runs_;
};

std::vector<DiffSpan> SpansOf(std::vector<Run>& runs) {
  std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.First < y.First; });
  std::vector<DiffSpan> spans;
  SamplePos end = 0;
  for (const Run& r : runs) {
    if (!spans.empty() && r.First < end) {
      end = std::max(end, r.End);
      spans.back().Length = end - spans.back().First;
      spans.back().Channels |= uint16_t(1u << r.Bit);
    } else {
      spans.push_back({r.First, r.End - r.First, uint16_t(1u << r.Bit)});
      end = r.End;
    }
  }
  return spans;
}

// Short captures word by word: a pass over both is cheaper than listing
// the changes of busy ones.
constexpr SamplePos kWordByWord = SamplePos(1) << 22;

template <class S>
void CompareWords(const S& a, const S& b, int64_t off, SamplePos lo, SamplePos hi, uint16_t mask, DiffWalk& walk) {
  constexpr size_t kPiece = size_t(1) << 16;
  std::vector<uint16_t> wa(kPiece + 1), wb(kPiece + 1);
  uint16_t prevA = uint16_t(a.At(lo) & mask), diff = uint16_t((prevA ^ b.At(SamplePos(int64_t(lo) - off))) & mask);
  for (SamplePos at = lo + 1; at < hi;) {
    const size_t n = size_t(std::min<SamplePos>(kPiece, hi - at));
    a.Read(at, std::span<uint16_t>(wa.data(), n));
    b.Read(SamplePos(int64_t(at) - off), std::span<uint16_t>(wb.data(), n));
    for (size_t i = 0; i < n; ++i) {
      const auto d = uint16_t((wa[i] ^ wb[i]) & mask);
      if (d != diff) {
        walk.Step(at + i, uint16_t((wa[i] ^ prevA) & mask), d);
        diff = d;
      }
      prevA = uint16_t(wa[i] & mask);
    }
    at += n;
  }
}

// Long captures change by change: the store's summaries skip what changes
// in neither, a piece at a time, so what is held follows one piece's changes.
template <class S>
void FollowChanges(const S& a, const S& b, int64_t off, SamplePos lo, SamplePos hi, uint16_t mask, DiffWalk& walk) {
  auto wa = uint16_t(a.At(lo) & mask), wb = uint16_t(b.At(SamplePos(int64_t(lo) - off)) & mask);
  constexpr SamplePos kPiece = SamplePos(1) << 20;
  std::vector<Event> ea, eb;
  for (SamplePos c0 = lo; c0 + 1 < hi;) {
    const SamplePos c1 = std::min(c0 + kPiece, hi - 1);
    ea.clear();
    eb.clear();
    a.ForEachChange(c0, c1, mask, [&ea](SamplePos k, uint16_t w) { ea.push_back({k, w}); });
    b.ForEachChange(SamplePos(int64_t(c0) - off), SamplePos(int64_t(c1) - off), mask,
                    [&eb, off](SamplePos k, uint16_t w) {
                      eb.push_back({SamplePos(int64_t(k) + off), w});
                    });
    size_t i = 0, j = 0;
    while (i < ea.size() || j < eb.size()) {
      const SamplePos p = j == eb.size() || (i < ea.size() && ea[i].At <= eb[j].At) ? ea[i].At : eb[j].At;
      uint16_t ma = 0;
      if (i < ea.size() && ea[i].At == p) {
        const auto w = uint16_t(ea[i++].Word & mask);
        ma = uint16_t(w ^ wa);
        wa = w;
      }
      if (j < eb.size() && eb[j].At == p) { wb = uint16_t(eb[j++].Word & mask); }
      walk.Step(p, ma, uint16_t(wa ^ wb));
    }
    c0 = c1;
  }
}

// The walk over any store of samples (Length, At, Read, ForEachChange).
template <class S>
CaptureDiff DiffOf(const S& a, SamplePos trigA, const S& b, SamplePos trigB, const DiffOptions& o) {
  CaptureDiff d;
  d.Offset = DiffOffset(o, trigA, trigB);
  const int64_t off = d.Offset;
  const auto la = int64_t(a.Length()), lb = int64_t(b.Length());
  const int64_t lo = std::max<int64_t>(0, off), hi = std::min<int64_t>(la, lb + off);
  d.Whole = off == 0 && la == lb;
  if (hi <= lo) return d;
  d.OverlapFirst = SamplePos(lo);
  d.OverlapEnd = SamplePos(hi);
  const uint16_t mask = o.Channels;
  const uint16_t wa = uint16_t(a.At(SamplePos(lo)) & mask), wb = uint16_t(b.At(SamplePos(lo - off)) & mask);
  DiffWalk walk(uint16_t(wa ^ wb), SamplePos(lo), o.Tolerance);
  if (SamplePos(hi - lo) <= kWordByWord) CompareWords(a, b, off, SamplePos(lo), SamplePos(hi), mask, walk);
  else FollowChanges(a, b, off, SamplePos(lo), SamplePos(hi), mask, walk);
  walk.Finish(SamplePos(hi));
  d.Spans = SpansOf(walk.Runs());
  return d;
}

}  // namespace

long CaptureDiff::Next(SamplePos after) const {
  const auto it =
      std::upper_bound(Spans.begin(), Spans.end(), after, [](SamplePos p, const DiffSpan& s) { return p < s.First; });
  return it == Spans.end() ? -1 : long(it - Spans.begin());
}

long CaptureDiff::Previous(SamplePos before) const {
  const auto it =
      std::lower_bound(Spans.begin(), Spans.end(), before, [](const DiffSpan& s, SamplePos p) { return s.First < p; });
  return it == Spans.begin() ? -1 : long(it - Spans.begin()) - 1;
}

int64_t DiffOffset(const DiffOptions& o, SamplePos trigA, SamplePos trigB) {
  switch (o.Align) {
    case DiffAlign::Trigger: return int64_t(trigA) - int64_t(trigB);
    case DiffAlign::Offset: return o.Offset;
    default: return 0;
  }
}

CaptureDiff DiffStores(const SampleStore& a, SamplePos trigA, const SampleStore& b, SamplePos trigB,
                       const DiffOptions& o) {
  return DiffOf(a, trigA, b, trigB, o);
}

CaptureDiff DiffCaptures(const Capture& a, const Capture& b, const DiffOptions& o) {
  if (!SameRate(a, b)) throw std::invalid_argument("captures of different rates");
  return DiffOf(a, a.TrigPst, b, b.TrigPst, o);
}

std::string DiffChannelsText(uint16_t channels) {
  std::string t;
  for (unsigned i = 0; i < 16; ++i) {
    if (((channels >> i) & 1) == 0) continue;
    t += t.empty() ? "通道" : ",";
    t += std::to_string(i + 1);
  }
  return t;
}

}  // namespace zv
