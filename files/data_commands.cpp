/*
 * Moves captures between the window and .dat files. Opening runs from the dialog through
 * OpenDataFile and LoadCapture to ApplyLoadedCapture, where the form first changes, so a file that
 * fails to load leaves the old capture standing. Saving gathers the form with FromForm and writes
 * it.
 */
#include "files/data_commands.h"

#include "files/capture_file.h"
#include "files/file_dialogs.h"
#include "files/interchange.h"
#include "model/period_box.h"
#include "model/sample_period.h"

namespace zv {

std::string DatRateMessage(const SampleRate& rate) {
  return "数据文件(*.dat)只能记录采样周期框的21档，不能保存采样率为" + RateAndPeriodText(rate) +
         "的采集：请导出为sigrok、VCD、CSV或BIN格式";
}

void SaveData(MainForm& f) {
  if (!f.Prompt) return;
  // A negative index alone is no reason to refuse, since FromForm can fall back on the box's
  // selection; a FileRate beside it means a period the file cannot name.
  if (f.St.CapturePeriodIndex < 0 && f.St.FileRate.HasTimeBase()) {
    f.ShowMessage(DatRateMessage(f.St.FileRate));
    return;
  }
  const std::optional<std::string> path = f.Prompt->SaveFile(DataFileDialog());
  if (!path) return;
  WriteCaptureFile(*path, FromForm(f));
}

void OpenData(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->OpenFile(DataFileDialog());
  if (!path) return;
  OpenDataFile(f, *path);
}

void OpenDataFile(MainForm& f, const std::string& path) {
  LoadOptions options;
  options.As = CaptureKind::Dat;
  LoadedCapture c = LoadCapture(path, options);  // checked whole before anything changes
  ApplyLoadedCapture(f, c);
}

void ApplyLoadedCapture(MainForm& f, LoadedCapture& c) {
  CaptureState& st = f.St;
  CaptureState& from = *c.St;
  // Exchanges the buffers, so c holds the window's old samples afterwards.
  st.SampleBuf.swap(from.SampleBuf);
  st.AddrEnd = from.AddrEnd;
  st.TrigPst = from.TrigPst;
  st.Channels = from.Channels;
  st.Trigger = from.Trigger;
  st.Rate = from.Rate;
  st.CapturePeriodIndex = from.CapturePeriodIndex;
  st.FileRate = from.FileRate;
  if (from.CapturePeriodIndex >= 0 && from.CapturePeriodIndex < int(kSamplePeriods.size()))
    f.TbCmbFre.ItemIndex = from.CapturePeriodIndex;
  SyncPeriodBox(f);
  f.EdtTrigPst.Text = c.TrigText;
  f.EdtAddrEnd.Text = c.DepthText;
  ++st.CaptureSerial;  // new samples: what was derived from the old ones is redone
  f.RequestRedraw();
}

}  // namespace zv
