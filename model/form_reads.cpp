/*
 * Settles which sample period belongs to the capture: the table entry it was taken with, then the
 * file's rate, then the box's selection. The rate and the text are looked up in the same order, so
 * both describe one source.
 */
#include "model/form_reads.h"

#include "model/sample_period.h"

namespace zv {

namespace {

const SamplePeriod* CaptureEntry(const MainForm& f) {
  // An index outside the table gives null, which sends both callers on to the file rate.
  const int i = f.St.CapturePeriodIndex;
  return i >= 0 && i < int(kSamplePeriods.size()) ? &kSamplePeriods[size_t(i)] : nullptr;
}

}  // namespace

SampleRate CaptureRate(const MainForm& f) {
  if (const SamplePeriod* p = CaptureEntry(f)) return SampleRate::OfEntry(*p);
  if (f.St.FileRate.HasTimeBase()) return f.St.FileRate;
  const SamplePeriod* box = FindSamplePeriod(f.TbCmbFre.Text());
  return box ? SampleRate::OfEntry(*box) : SampleRate();
}

std::string CapturePeriodText(const MainForm& f) {
  if (const SamplePeriod* p = CaptureEntry(f)) return std::string(p->Text);
  if (f.St.FileRate.HasTimeBase()) return f.St.FileRate.Text();
  return f.TbCmbFre.Text();
}

void ReadSamplePeriod(MainForm& f) {
  const SampleRate rate = CaptureRate(f);
  // Comes before the assignment so that a throw leaves St.Rate as it was.
  if (!rate.HasTimeBase()) PeriodNs(CapturePeriodText(f));  // throws the conversion error of the text
  f.St.Rate = rate;
}

void ReadPeriodAndCursors(MainForm& f) {
  ReadSamplePeriod(f);
  f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
}

}  // namespace zv
