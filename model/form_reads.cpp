#include "model/form_reads.h"

#include "model/sample_period.h"

namespace zv {

std::string CapturePeriodText(const MainForm& f) {
  const int i = f.St.CapturePeriodIndex;
  if (i >= 0 && i < int(kSamplePeriods.size())) return std::string(kSamplePeriods[i].Text);
  return f.TbCmbFre.Text();
}

void ReadSamplePeriod(MainForm& f) { f.St.SamplePeriodNs = PeriodNs(CapturePeriodText(f)); }

void ReadPeriodAndCursors(MainForm& f) {
  ReadSamplePeriod(f);
  f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
}

}  // namespace zv
