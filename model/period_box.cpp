// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/period_box.h"

#include <algorithm>

#include "model/sample_period.h"

namespace zv {

// Fits the period and depth boxes to a capture opened from a file, whose values may be none the
// analyser offers. The extra period sits after the kSamplePeriods entries, so its index alone
// identifies it.
void SyncPeriodBox(MainForm& f) {
  ComboModel& box = f.TbCmbFre;
  // Read before the resize: once the list is cut, the old index lies past its end and the test
  // gives false.
  const bool extraWasSelected = ExtraPeriodSelected(f);
  if (box.Items.size() > kSamplePeriods.size()) box.Items.resize(kSamplePeriods.size());
  const Capture& c = *f.St.Cap;
  if (c.Source == CaptureSource::File && c.Rate.HasTimeBase() && PeriodIndexOf(c) < 0) {
    box.Items.push_back(c.Rate.Text());
    box.ItemIndex = int(box.Items.size()) - 1;
  } else if (extraWasSelected) {
    box.ItemIndex = kDefaultPeriodIndex;
  }
}

bool ExtraPeriodSelected(const MainForm& f) {
  return f.TbCmbFre.ItemIndex >= int(kSamplePeriods.size()) && f.TbCmbFre.ItemIndex < int(f.TbCmbFre.Items.size());
}

// The limit follows the current text, so the text must be set first.
void SyncDepthBox(MainForm& f) { f.EdtAddrEnd.MaxLength = std::max<int>(3, int(f.EdtAddrEnd.Text.size())); }

bool ExtraDepthShown(const MainForm& f) {
  const Capture& c = *f.St.Cap;
  if (c.Source != CaptureSource::File || c.Length() <= kSampleWords) return false;
  // Rounded up to whole K: 2097153 samples give "2049".
  return f.EdtAddrEnd.Text == std::to_string((c.Length() + 1023) / 1024);
}

std::string ExtraDepthStartMessage(const std::string& depthText) {
  return "存储深度" + depthText + "K来自打开的文件，分析仪最多采集512K：请输入1至512";
}

std::string ExtraPeriodStartMessage(const std::string& periodText) {
  return "采样周期" + periodText + "来自打开的文件，分析仪不能以此采样：请选择10ns至10ms或外部时钟的一档";
}

}  // namespace zv
