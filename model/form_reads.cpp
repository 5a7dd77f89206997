// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/form_reads.h"

#include "model/sample_period.h"

namespace zv {

SampleRate CaptureRate(const MainForm& f) {
  const Capture& c = *f.St.Cap;
  // Returning here keeps a taken or opened capture on its own rate, whatever the period box is set
  // to later.
  if (c.Source == CaptureSource::Analyser || c.Source == CaptureSource::File) return c.Rate;
  const SamplePeriod* box = FindSamplePeriod(f.TbCmbFre.Text());
  // A box text that matches no entry gives a default-built SampleRate rather than an error.
  return box ? SampleRate::OfEntry(*box) : SampleRate();
}

std::string CapturePeriodText(const MainForm& f) {
  const Capture& c = *f.St.Cap;
  if (c.Source == CaptureSource::Analyser || c.Source == CaptureSource::File) {
    // A negative index means no table entry fits the capture, so the rate writes its own text.
    const int i = PeriodIndexOf(c);
    return i >= 0 ? std::string(kSamplePeriods[size_t(i)].Text) : c.Rate.Text();
  }
  return f.TbCmbFre.Text();
}

int64_t TimeOrigin(const MainForm& f) { return f.MenuStaZero ? 0 : int64_t(f.St.TrigPst); }

SampleRate ReadSamplePeriod(const MainForm& f) {
  const SampleRate rate = CaptureRate(f);
  if (!rate.HasTimeBase()) PeriodNs(CapturePeriodText(f));  // throws the conversion error of the text
  return rate;
}

SampleRate ReadPeriodAndCursors(MainForm& f) {
  // Must stay ahead of the two assignments: if it throws, both cursor positions keep their
  // previous values.
  const SampleRate rate = ReadSamplePeriod(f);
  f.View.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.View.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
  return rate;
}

}  // namespace zv
