// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/measurements.h"

#include <algorithm>
#include <span>

#include "model/form_reads.h"
#include "model/sample_period.h"
#include "view/cursors.h"
#include "view/measure.h"

namespace zv {

namespace {
// The capture's period for the measurements: no time base on the external
// clock (they count samples there).
SampleRate MeasurePeriod(const MainForm& f) { return CaptureRate(f); }
}  // namespace

const EdgeIndex& Measurements::Index(const MainForm& f) {
  const CaptureState& st = f.St;
  const SamplePos last = st.LastSample();
  if (stale_ || serial_ != st.CaptureSerial || index_.Empty() || index_.Last() != last) {
    index_ = EdgeIndex(st.Cap, last);
    stale_ = false;
    serial_ = st.CaptureSerial;
  }
  return index_;
}

std::vector<std::string> Measurements::HoverLines(const MainForm& f, double xAxisPos, double yAxisPos) {
  const CaptureState& st = f.St;
  const uint8_t row = RowAtY(yAxisPos);
  if (row >= kChannels || !(xAxisPos >= 0)) return {};
  const uint16_t mask = st.RowMask[row];
  if (!std::has_single_bit(mask)) return {};
  const int channel = std::countr_zero(mask);
  if (st.Channels.ChnValid[size_t(channel)] == 0) return {};  // the row of a bus of one channel
  const EdgeIndex& index = Index(f);
  if (index.Empty() || xAxisPos >= double(index.Last()) + 1) return {};
  const auto s = uint64_t(xAxisPos);
  return PulseLines(PulseAt(index, channel, s), ChannelName(st, channel), MeasurePeriod(f));
}

Measurements::Table Measurements::BetweenCursors(const MainForm& f) {
  const CaptureState& st = f.St;
  const EdgeIndex& index = Index(f);
  Table t;
  if (index.Empty()) return t;
  // A cursor beyond the capture stands for its last sample.
  const uint64_t c1 = std::min(f.PlotLogic.MarkerPos(PlotModel::kCursor1Line), index.Last());
  const uint64_t c2 = std::min(f.PlotLogic.MarkerPos(PlotModel::kCursor2Line), index.Last());
  t.From = std::min(c1, c2);
  t.To = std::max(c1, c2);
  t.Range = c1 == c2 ? std::string(kTextMeasureSameCursors)
                     : "光标间：" + std::to_string(t.From) + " 至 " + std::to_string(t.To);
  const SampleRate ns = MeasurePeriod(f);
  if (!ns.HasTimeBase()) t.Range += std::string("（") + kTextNeedsTimeBase + "）";
  for (int i = 0; i < kChannels; ++i) {
    if (st.Channels.ChnValid[size_t(i)] == 0) continue;  // no row of its own (hidden, or in a bus)
    t.Lines.push_back({i, ChannelName(st, i), RangeTexts(MeasureRange(index, i, t.From, t.To), ns)});
  }
  return t;
}

}  // namespace zv
