#include "files/data_commands.h"

#include "files/capture_file.h"
#include "files/file_dialogs.h"
#include "model/sample_period.h"

namespace zv {

void SaveData(MainForm& f) {
  if (!f.Prompt) return;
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
  st.SampleBuf.swap(from.SampleBuf);
  st.AddrEnd = from.AddrEnd;
  st.TrigPst = from.TrigPst;
  st.Channels = from.Channels;
  st.Trigger = from.Trigger;
  st.SamplePeriodNs = from.SamplePeriodNs;
  st.CapturePeriodIndex = from.CapturePeriodIndex;
  if (from.CapturePeriodIndex >= 0 && from.CapturePeriodIndex < int(kSamplePeriods.size()))
    f.TbCmbFre.ItemIndex = from.CapturePeriodIndex;
  f.EdtTrigPst.Text = c.TrigText;
  f.EdtAddrEnd.Text = c.DepthText;
  ++st.CaptureSerial;  // new samples: what was derived from the old ones is redone
  f.RequestRedraw();
}

}  // namespace zv
