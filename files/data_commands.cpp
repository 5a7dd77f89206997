// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/data_commands.h"

#include "files/capture_file.h"
#include "files/file_dialogs.h"
#include "files/interchange.h"
#include "model/period_box.h"
#include "model/sample_period.h"

namespace zv {

// Saves the capture in memory as a data file and opens such files into the window. Saving tests
// period and length before the dialog appears, then writes what FromForm gives. Opening loads into
// a separate LoadedCapture and applies it only after the load has succeeded, so a load that throws
// leaves the window as it was.
std::string DatRateMessage(const SampleRate& rate) {
  return "数据文件(*.dat)只能记录采样周期框的21档，不能保存采样率为" + RateAndPeriodText(rate) +
         "的采集：请导出为sigrok、VCD、CSV或BIN格式";
}

std::string DatLengthMessage(SamplePos samples) {
  return "数据文件(*.dat)只能记录分析仪的524288个采样，不能保存" + std::to_string(samples) +
         "个采样的采集：请导出为sigrok、VCD、CSV或BIN格式";
}

void SaveData(MainForm& f) {
  if (!f.Prompt) return;
  const Capture& c = *f.St.Cap;
  // A capture from a file without a time base passes this test; only a real period missing from
  // the box's list is refused.
  if (c.Source == CaptureSource::File && c.Rate.HasTimeBase() && PeriodIndexOf(c) < 0) {
    f.ShowMessage(DatRateMessage(c.Rate));
    return;
  }
  // AddrEnd is the last sample's index, so 524288 samples give 524287 and pass.
  if (f.St.AddrEnd >= kSampleWords) {
    f.ShowMessage(DatLengthMessage(f.St.AddrEnd + 1));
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
  const CaptureState& from = *c.St;
  st.AddrEnd = from.AddrEnd;
  st.TrigPst = from.TrigPst;
  st.Channels = from.Channels;
  st.Trigger = from.Trigger;
  st.Cap = from.Cap;
  ++st.CaptureSerial;  // new samples: what was derived from the old ones is redone
  const int entry = PeriodIndexOf(*st.Cap);
  // With no matching entry the index is left alone here, and SyncPeriodBox deals with the period.
  if (entry >= 0) f.TbCmbFre.ItemIndex = entry;
  SyncPeriodBox(f);
  f.EdtTrigPst.Text = c.TrigText;
  f.EdtAddrEnd.Text = c.DepthText;
  SyncDepthBox(f);
  f.RequestRedraw();
}

}  // namespace zv
