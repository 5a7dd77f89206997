#include "view/paint.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace zv {

namespace {

// One display row of the paint being built.
struct RowPlan {
  uint16_t mask = 0;     // channel bits shown in the row
  bool bus = false;
  uint8_t chn = 0;       // plot channel of the first line (the row's head channel)
  uint8_t width = 1;     // bits of the row's value
  uint8_t fromBottom = 0;
  double low = 0;        // y of the low level
  uint8_t bits[kChannels] = {};  // member channels in bus bit order
  int up = 0;            // bus: 1 when the first line lies high
  double seg = 0;        // where the current constant stretch began
  double needed = 0;     // narrowest stretch that takes a label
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

double LabelMinStretch(const CaptureState& st, int digits) {
  return (double(st.ViewEnd) - double(st.ViewStart)) / 100.0 * (digits + 1);
}

void Paint(MainForm& f, uint32_t start, uint32_t end) {
  CaptureState& st = f.St;
  PlotModel& plot = f.PlotLogic;
  // Never read past the sample memory.
  if (end > kSampleWords) end = kSampleWords;
  if (end == 0) end = 1;
  if (start >= end) start = end - 1;

  st.ViewStart = start;
  st.ViewEnd = end;
  ClearBusLabels(f);
  const uint32_t span = end - start;
  const double w = span / 128 >= 1 ? double(span / 128) : 1.0;  // crossing width

  RowPlan rows[kChannels];
  const int n = LayOutRows(st.Channels, rows);
  st.RowMask.fill(0);
  for (int i = 0; i < kChannels; ++i) {
    plot.Channel[i].Clear();
    plot.Channel[16 + i].Clear();
  }

  const uint16_t* buf = st.SampleBuf.data();

  // Channel rows are drawn from the samples themselves: one snapshot of the
  // window, closed at End by the sample there (or, past the capture, by the
  // last one), shared by every channel row. Bus rows keep their points.
  uint16_t busBits = 0;
  bool channelRows = false;
  for (int k = 0; k < n; ++k) {
    if (rows[k].bus) busBits = uint16_t(busBits | rows[k].mask);
    else channelRows = true;
  }
  std::shared_ptr<const SampleTrace> trace;
  if (channelRows)
    trace = SampleTrace::Of(buf, start, end, end > st.AddrEnd ? buf[end - 1] : buf[end]);

  // The next sample of the walk: a block of the trace that holds only the
  // word before it is passed over at once.
  constexpr uint32_t B = SampleTrace::kBlockWords;
  const auto next = [&](uint32_t s, uint16_t prev) {
    ++s;
    if (trace)
      while ((s - start) % B == 0 && s + B <= end && trace->BlockIs(s, prev)) s += B;
    return s;
  };

  // Count the changes per bus row first, so every bus line gets its points
  // in one allocation of the exact size.
  if (busBits) {
    uint16_t prev = buf[start];
    for (uint32_t s = start + 1; s < end; s = next(s, prev)) {
      const uint16_t cur = buf[s];
      if (cur == prev) continue;
      const uint16_t x = uint16_t(cur ^ prev);
      if (x & busBits)
        for (int k = 0; k < n; ++k) rows[k].changes += rows[k].bus && (x & rows[k].mask) != 0;
      prev = cur;
    }
  }

  const double x0 = start;
  for (int k = 0; k < n; ++k) {
    RowPlan& row = rows[k];
    st.RowMask[k] = row.mask;
    row.seg = x0;
    row.needed = LabelMinStretch(st, LabelDigits(row.width));
    PlotChannel& a = plot.Channel[row.chn];
    if (!row.bus) {
      a.Color = st.DisplayColor[kSlotChannel];
      a.SetSampleLine({trace, row.mask, row.low});
    } else {
      PlotChannel& b = plot.Channel[16 + row.chn];
      a.Color = st.DisplayColor[kSlotBus];
      b.Color = st.DisplayColor[kSlotBus];
      ReserveLine(a, 2 * row.changes + 2);
      ReserveLine(b, 2 * row.changes + 2);
      a.AddXY(0, row.low);  // both lines come in from X = 0
      b.AddXY(0, row.low + 1);
    }
  }

  // A label goes only where its stretch is wide enough; the test here is the
  // one AddBusLabel makes, done before the call.
  auto label = [&](const RowPlan& row, uint16_t value, double endX) {
    if (endX - row.seg >= row.needed) AddBusLabel(f, row.fromBottom, value, row.seg, endX, row.width);
  };

  // Walk the window: labels, and bus points where a bus's value changes.
  uint16_t prev = buf[start];
  for (uint32_t s = start + 1; s < end; s = next(s, prev)) {
    const uint16_t cur = buf[s];
    if (cur == prev) continue;
    const uint16_t x = uint16_t(cur ^ prev);
    const double xs = s;
    for (int k = 0; k < n; ++k) {
      RowPlan& row = rows[k];
      if ((x & row.mask) == 0) continue;
      if (!row.bus) {
        label(row, uint16_t((prev & row.mask) ? 1 : 0), xs);
      } else {
        PlotChannel& a = plot.Channel[row.chn];
        PlotChannel& b = plot.Channel[16 + row.chn];
        a.AddXY(xs - w, row.low + row.up);
        b.AddXY(xs - w, row.low + 1 - row.up);
        row.up ^= 1;
        a.AddXY(xs, row.low + row.up);
        b.AddXY(xs, row.low + 1 - row.up);
        label(row, RowValue(row, prev), xs);
      }
      row.seg = xs;
    }
    prev = cur;
  }

  // Close every row at X = end (a channel row's line closes itself); no
  // sample beyond the capture is read.
  const double xe = end;
  for (int k = 0; k < n; ++k) {
    RowPlan& row = rows[k];
    if (!row.bus) {
      label(row, uint16_t((prev & row.mask) ? 1 : 0), xe);
    } else {
      PlotChannel& a = plot.Channel[row.chn];
      PlotChannel& b = plot.Channel[16 + row.chn];
      a.AddXY(xe, row.low + row.up);
      b.AddXY(xe, row.low + 1 - row.up);
      label(row, RowValue(row, prev), xe);
    }
  }

  // Scroll range for a window of this length.
  ScrollBarModel& sb = f.SbLogic;
  sb.Max = span > st.AddrEnd ? 0 : int(st.AddrEnd - span + 1);
  if (sb.Position > sb.Max) sb.Position = sb.Max;

  PlotTrig(f, st.TrigPst);
  plot.XAxis.SetMinSpan(start, span);
  sb.LargeChange = int(span / 16);
}

void PlotTrig(MainForm& f, uint32_t position) { f.PlotLogic.SetMarker(PlotModel::kTriggerLine, position); }

void AddBusLabel(MainForm& f, uint8_t row, uint16_t value, double startX, double endX, uint8_t width) {
  CaptureState& st = f.St;
  const int digits = LabelDigits(width);
  const double needed = LabelMinStretch(st, digits);
  if (!(startX >= st.ViewStart && endX <= st.ViewEnd && endX - startX >= needed)) return;
  char text[80];
  std::snprintf(text, sizeof text, "%0*X%s", digits, unsigned(value), width > 1 ? "h" : "");
  PlotAnnotation& a = f.PlotLogic.Annotation(f.PlotLogic.AddAnnotation());
  a.Text = text;
  a.X = 100.0 * (startX + needed / 2 - st.ViewStart) / (double(st.ViewEnd) - double(st.ViewStart));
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
