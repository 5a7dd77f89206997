/*
 * Keeps the period box in step with the capture; the table's entries come first, so an index at or
 * past the table's size marks the extra item.
 */
#include "model/period_box.h"

#include "model/sample_period.h"

namespace zv {

void SyncPeriodBox(MainForm& f) {
  ComboModel& box = f.TbCmbFre;
  // Asked before the resize, which can leave the index past the list's end and turn the answer
  // false.
  const bool extraWasSelected = ExtraPeriodSelected(f);
  if (box.Items.size() > kSamplePeriods.size()) box.Items.resize(kSamplePeriods.size());
  if (f.St.CapturePeriodIndex < 0 && f.St.FileRate.HasTimeBase()) {
    box.Items.push_back(f.St.FileRate.Text());
    box.ItemIndex = int(box.Items.size()) - 1;
  } else if (extraWasSelected) {
    box.ItemIndex = kDefaultPeriodIndex;
  }
}

bool ExtraPeriodSelected(const MainForm& f) {
  return f.TbCmbFre.ItemIndex >= int(kSamplePeriods.size()) && f.TbCmbFre.ItemIndex < int(f.TbCmbFre.Items.size());
}

std::string ExtraPeriodStartMessage(const std::string& periodText) {
  return "采样周期" + periodText + "来自打开的文件，分析仪不能以此采样：请选择10ns至10ms或外部时钟的一档";
}

}  // namespace zv
