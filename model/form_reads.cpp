#include "model/form_reads.h"

#include "model/sample_period.h"

namespace zv {

void ReadPeriodAndCursors(MainForm& f) {
  const uint32_t ns = PeriodNs(f.TbCmbFre.Text());
  f.St.SamplePeriodNs = ns;
  f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
}

}  // namespace zv
