// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/paint.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace zv {

namespace {

// One display row of the paint being built.
struct RowPlan {
  uint16_t mask = 0;  // channel bits shown in the row
  bool bus = false;
  uint8_t chn = 0;    // plot channel of the first line (the row's head channel)
  uint8_t width = 1;  // bits of the row's value
  uint8_t fromBottom = 0;
  double low = 0;                // y of the low level
  uint8_t bits[kChannels] = {};  // member channels in bus bit order
  int up = 0;                    // bus: 1 when the first line lies high
  double seg = 0;                // where the current constant stretch began
  double needed = 0;             // narrowest stretch that takes a label
  size_t changes = 0;
};

uint16_t RowValue(const RowPlan& row, uint16_t word) {
  if (!row.bus) return (word & row.mask) ? 1 : 0;
  uint16_t v = 0;
  for (int k = 0; k < row.width; ++k) v = uint16_t(v | (((word >> row.bits[k]) & 1u) << k));
  return v;
}

// Builds the rows from ChnValid and ChnGrp: a row per shown channel, a row per
// bus at the place of its lowest-numbered member, packed from the top.
int LayOutRows(const ChannelTable& t, RowPlan* rows) {
  uint16_t members[kChannels + 1] = {};
  bool first[kChannels] = {};
  bool seen[kChannels + 1] = {};
  for (int i = 0; i < kChannels; ++i) {
    int g = t.ChnGrp[i];
    if (g == 0 || g > kChannels) continue;
    members[g] = uint16_t(members[g] | (1u << i));
    if (!seen[g]) {
      first[i] = true;
      seen[g] = true;
    }
  }
  int n = 0;
  for (int i = 0; i < kChannels; ++i) {
    RowPlan& row = rows[n];
    if (t.ChnValid[i] != 0) {
      row = RowPlan{};
      row.mask = uint16_t(1u << i);
      row.bits[0] = uint8_t(i);
    } else if (first[i]) {
      row = RowPlan{};
      row.bus = true;
      row.mask = members[t.ChnGrp[i]];
      row.width = 0;
      for (int b = 0; b < kChannels; ++b)
        if (row.mask & (1u << b)) row.bits[row.width++] = uint8_t(b);
    } else {
      continue;
    }
    row.chn = uint8_t(i);
    row.fromBottom = uint8_t(15 - n);
    row.low = RowLowY(n);
    ++n;
  }
  return n;
}

// Lines of a busy window hold millions of points. Asking the kernel for huge
// pages before the new storage is first written saves most of the page
// faults of the first paint (a hint only: nothing changes when it is refused).
void HintHugePages(const PlotChannel& c) {
  const size_t bytes = c.Points().capacity() * sizeof(PlotPoint);
  if (bytes < (size_t(8) << 20)) return;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = uintptr_t(c.Points().data()) & ~(page - 1);
  const uintptr_t end = uintptr_t(c.Points().data()) + bytes;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void ReserveLine(PlotChannel& c, size_t points) {
  const bool grows = points > c.Points().capacity();
  c.Reserve(points);
  if (grows) HintHugePages(c);
}

}  // namespace

double LabelMinStretch(const ViewState& view, int digits) {
  return (double(view.ViewEnd) - double(view.ViewStart)) / 100.0 * (digits + 1);
}

namespace {

// One paint of the window [start, end): the rows, the walk over the samples
// that changes them, and the lines and labels it leaves in the plot.
class PaintPass {
 public:
  PaintPass(MainForm& f, SamplePos start, SamplePos end)
      : f_(f), st_(f.St), plot_(f.PlotLogic), cap_(f.St.Cap), start_(start), end_(end) {
    n_ = LayOutRows(st_.Channels, rows_);
    for (int k = 0; k < n_; ++k) mask_ = uint16_t(mask_ | rows_[k].mask);
  }

  // Empties every row's lines (and lets go of the last paint's trace).
  void ClearLines() {
    st_.RowMask.fill(0);
    for (int i = 0; i < kChannels; ++i) {
      plot_.Channel[i].Clear();
      plot_.Channel[16 + i].Clear();
    }
  }

  // Channel rows are drawn from the samples themselves: one snapshot of the
  // window, closed at End by the sample there (or, past the capture, by the
  // last one), shared by every channel row. Bus rows keep their points.
  void TakeTrace() {
    bool channelRows = false;
    for (int k = 0; k < n_; ++k) {
      if (rows_[k].bus) busBits_ = uint16_t(busBits_ | rows_[k].mask);
      else channelRows = true;
    }
    const bool past = end_ > st_.AddrEnd || end_ >= cap_->Held();
    if (channelRows)
      trace_ = SampleTrace::Of(std::shared_ptr<const SampleStore>(cap_, &cap_->Store), start_, end_,
                               cap_->At(past ? end_ - 1 : end_));
  }

  // Counts the changes per bus row first, so every bus line gets its points
  // in one allocation of the exact size.
  void CountBusChanges() {
    if (!busBits_) return;
    WalkChanges([this](SamplePos, SamplePos, uint16_t, uint16_t x) {
      if (x & busBits_)
        for (int k = 0; k < n_; ++k) rows_[k].changes += rows_[k].bus && (x & rows_[k].mask) != 0;
    });
  }

  // Starts the rows' lines: a channel row's line is the trace, a bus row's
  // two lines come in from X = 0.
  void StartLines() {
    for (int k = 0; k < n_; ++k) {
      RowPlan& row = rows_[k];
      st_.RowMask[k] = row.mask;
      row.seg = double(start_);
      row.needed = LabelMinStretch(f_.View, LabelDigits(row.width));
      PlotChannel& a = plot_.Channel[row.chn];
      if (!row.bus) {
        a.Color = st_.DisplayColor[kSlotChannel];
        a.SetSampleLine({trace_, row.mask, row.low});
        continue;
      }
      PlotChannel& b = plot_.Channel[16 + row.chn];
      a.Color = st_.DisplayColor[kSlotBus];
      b.Color = st_.DisplayColor[kSlotBus];
      ReserveLine(a, 2 * row.changes + 2);
      ReserveLine(b, 2 * row.changes + 2);
      a.AddXY(0, row.low);
      b.AddXY(0, row.low + 1);
    }
  }

  // Walks the window: labels, and bus points where a bus's value changes.
  // Returns the last word of the window.
  uint16_t Walk() {
    const SamplePos span = end_ - start_;
    const double w = span / 128 >= 1 ? double(span / 128) : 1.0;  // crossing width
    return WalkChanges([&](SamplePos s, SamplePos settled, uint16_t prev, uint16_t x) {
      const double xs = double(s);
      for (int k = 0; k < n_; ++k) {
        RowPlan& row = rows_[k];
        if ((x & row.mask) == 0) continue;
        if (!row.bus) {
          Label(row, uint16_t((prev & row.mask) ? 1 : 0), xs);
        } else {
          PlotChannel& a = plot_.Channel[row.chn];
          PlotChannel& b = plot_.Channel[16 + row.chn];
          a.AddXY(xs - w, row.low + row.up);
          b.AddXY(xs - w, row.low + 1 - row.up);
          row.up ^= 1;
          a.AddXY(xs, row.low + row.up);
          b.AddXY(xs, row.low + 1 - row.up);
          Label(row, RowValue(row, prev), xs);
        }
        row.seg = double(settled);
      }
    });
  }

  // Closes every row at X = end (a channel row's line closes itself); no
  // sample beyond the capture is read.
  void CloseRows(uint16_t last) {
    const double xe = double(end_);
    for (int k = 0; k < n_; ++k) {
      RowPlan& row = rows_[k];
      if (!row.bus) {
        Label(row, uint16_t((last & row.mask) ? 1 : 0), xe);
        continue;
      }
      plot_.Channel[row.chn].AddXY(xe, row.low + row.up);
      plot_.Channel[16 + row.chn].AddXY(xe, row.low + 1 - row.up);
      Label(row, RowValue(row, last), xe);
    }
  }

 private:
  // Windows up to this many samples are walked change by change; a wider
  // one in kSlices slices, where the changes of a slice that holds more than
  // one show as its first: the word after it is the slice's last. No label
  // fits in a slice and a bus crossing is wider than one, so the picture is
  // the same, and a window of a billion dense samples costs its slices.
  static constexpr SamplePos kExactSpan = 65536, kSlices = 8192;

  // Calls f(s, settled, before, changed) for every change of the rows'
  // channels at a sample s of the window (start, end): the word before it,
  // the channels that change, and the sample from which they are settled
  // (s, or the last of a slice shown as one change, with every channel that
  // changes anywhere in it). Returns the window's last word.
  template <class F>
  uint16_t WalkChanges(F&& f) const {
    const SamplePos slice = end_ - start_ > kExactSpan ? (end_ - start_) / kSlices : 0;
    uint16_t prev = cap_->At(start_);
    if (mask_ == 0) return prev;
    for (SamplePos s = start_; (s = cap_->NextChange(s, end_ - 1, mask_)) < end_;) {
      uint16_t cur = cap_->At(s);
      const SamplePos at = s;
      uint16_t changed = uint16_t(cur ^ prev);
      if (slice != 0) {
        const SamplePos sliceLast = std::min(end_ - 1, start_ + ((s - start_) / slice + 1) * slice - 1);
        if (cap_->NextChange(s, sliceLast, mask_) <= sliceLast) {
          changed = uint16_t(changed | cap_->ChangesIn(s, sliceLast));
          cur = cap_->At(sliceLast);
          s = sliceLast;
        }
      }
      f(at, s, prev, uint16_t(changed & mask_));
      prev = cur;
    }
    return prev;
  }
  // A label goes only where its stretch is wide enough; the test here is the
  // one AddBusLabel makes, done before the call.
  void Label(const RowPlan& row, uint16_t value, double endX) {
    if (endX - row.seg >= row.needed) AddBusLabel(f_, row.fromBottom, value, row.seg, endX, row.width);
  }

  MainForm& f_;
  CaptureState& st_;
  PlotModel& plot_;
  CapturePtr cap_;
  const SamplePos start_, end_;
  uint16_t mask_ = 0;  // the channels of every row
  RowPlan rows_[kChannels];
  int n_ = 0;
  uint16_t busBits_ = 0;
  std::shared_ptr<const SampleTrace> trace_;
};

// Scroll range and X axis for the window [start, start + span).
void SetScrollAndAxis(MainForm& f, SamplePos start, SamplePos span) {
  ScrollBarModel& sb = f.SbLogic;
  sb.SetSampleRange(span > f.St.AddrEnd ? 0 : int64_t(f.St.AddrEnd - span + 1));
  PlotTrig(f, f.St.TrigPst);
  f.PlotLogic.XAxis.SetMinSpan(double(start), double(span));
  sb.LargeChange = int(std::min<SamplePos>(span / 16 / SamplePos(sb.Scale), 2147483647));
}

}  // namespace

void Paint(MainForm& f, SamplePos start, SamplePos end) {
  // Never read past the memory's words.
  if (end > f.St.Cap->Held()) end = f.St.Cap->Held();
  if (end == 0) end = 1;
  if (start >= end) start = end - 1;
  f.View.ViewStart = start;
  f.View.ViewEnd = end;
  ClearBusLabels(f);

  PaintPass pass(f, start, end);
  pass.ClearLines();
  pass.TakeTrace();
  pass.CountBusChanges();
  pass.StartLines();
  pass.CloseRows(pass.Walk());
  SetScrollAndAxis(f, start, end - start);
}

void PlotTrig(MainForm& f, SamplePos position) { f.PlotLogic.SetMarker(PlotModel::kTriggerLine, double(position)); }

void AddBusLabel(MainForm& f, uint8_t row, uint16_t value, double startX, double endX, uint8_t width) {
  CaptureState& st = f.St;
  const ViewState& view = f.View;
  const int digits = LabelDigits(width);
  const double needed = LabelMinStretch(view, digits);
  if (!(startX >= double(view.ViewStart) && endX <= double(view.ViewEnd) && endX - startX >= needed)) return;
  char text[80];
  std::snprintf(text, sizeof text, "%0*X%s", digits, unsigned(value), width > 1 ? "h" : "");
  PlotAnnotation& a = f.PlotLogic.Annotation(f.PlotLogic.AddAnnotation());
  a.Text = text;
  a.X = 100.0 * (startX + needed / 2 - double(view.ViewStart)) / (double(view.ViewEnd) - double(view.ViewStart));
  a.Y = 100.0 * (2 * row + 1) / 32.0;
  ++st.BusLabelCount;
}

void ClearBusLabels(MainForm& f) {
  CaptureState& st = f.St;
  while (st.BusLabelCount > 0) {
    const int last = int(st.BusLabelCount) - 1;
    if (last < f.PlotLogic.AnnotationCount()) f.PlotLogic.RemoveAnnotation(last);
    --st.BusLabelCount;
  }
}

}  // namespace zv
