#include "model/form_reads.h"

#include "model/sample_period.h"

namespace zv {

const SamplePeriod* CapturePeriod(const MainForm& f) {
  const int i = f.St.CapturePeriodIndex;
  if (i >= 0 && i < int(kSamplePeriods.size())) return &kSamplePeriods[size_t(i)];
  return FindSamplePeriod(f.TbCmbFre.Text());
}

std::string CapturePeriodText(const MainForm& f) {
  const SamplePeriod* p = CapturePeriod(f);
  return p ? std::string(p->Text) : f.TbCmbFre.Text();
}

uint32_t CapturePeriodNs(const MainForm& f) {
  const SamplePeriod* p = CapturePeriod(f);
  if (p && !p->External) return p->Ns;
  return PeriodNs(CapturePeriodText(f));
}

void ReadSamplePeriod(MainForm& f) { f.St.SamplePeriodNs = CapturePeriodNs(f); }

void ReadPeriodAndCursors(MainForm& f) {
  ReadSamplePeriod(f);
  f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
}

}  // namespace zv
