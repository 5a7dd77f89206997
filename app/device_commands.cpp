// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/device_commands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/box_checks.h"
#include "model/errors.h"
#include "model/period_box.h"
#include "model/sample_period.h"

namespace zv {

namespace {

void TransferFailed(MainForm& f) {
  f.ShowMessage(kTextTransferError);
  f.TimerPaint.Enabled = false;
}

// The depth box as the read-back reads it. No sign: a negative depth would
// wrap the byte count round to 4 GiB.
uint32_t ReadDepthK(const MainForm& f) { return uint32_t(BoxValue(f.EdtAddrEnd.Text)); }

// The analyser's memory as a read-back fills it: a copy of the words it
// held before (a shorter read leaves the rest as it was).
std::vector<uint16_t> MemoryWords(const MainForm& f) {
  std::vector<uint16_t> words = f.St.Cap->Words(0, kSampleWords);
  words.resize(kSampleWords, 0);
  return words;
}

// After a read-back: the samples now in memory are those of the last start
// command, taken with the window's tables; a test pattern was sampled at no
// period, so its figures follow the period box as before any capture.
void ReadBackDone(MainForm& f, uint8_t mode, bool ok, std::vector<uint16_t>&& words) {
  if (!ok) {
    TransferFailed(f);
    return;
  }
  Capture c;
  c.Store = SampleStore::Flat(std::move(words));
  c.AddrEnd = std::min<SamplePos>(f.St.AddrEnd, kSampleWords - 1);
  c.TrigPst = f.St.TrigPst;
  c.Channels = f.St.Channels;
  c.Trigger = f.St.Trigger;
  if (mode == kReadCapture) {
    const int entry = f.St.StartPeriodIndex;
    c.Source = CaptureSource::Analyser;
    if (entry >= 0 && entry < int(kSamplePeriods.size())) {
      c.Rate = SampleRate::OfEntry(kSamplePeriods[size_t(entry)]);
      c.Clock = ClockOfEntry(entry);
    }
  } else {
    c.Source = CaptureSource::TestPattern;
  }
  f.St.SetCapture(std::move(c));
  SyncPeriodBox(f);
  SyncDepthBox(f);
  f.RequestRedraw();
}

}  // namespace

uint32_t PeriodDivider(const std::string& text) {
  const SamplePeriod* p = FindSamplePeriod(text);
  if (!p) throw ConversionError("'" + text + "' is not a valid integer value");
  return p->Divider;
}

std::string VersionText(uint8_t hw, uint8_t fw) { return "HW:" + VersionNumber(hw) + " FW:" + VersionNumber(fw); }

void QueryVersion(MainForm& f) {
  // Cleared before the query, so that an unanswered one leaves zeros here instead of the versions
  // from an earlier answer.
  f.St.HwVersion = 0;
  f.St.FwVersion = 0;
  const std::optional<DeviceVersions> v = DeviceClient(f.St.VendorSetup).Versions();
  if (!v) {
    f.StbInf.Panel[5] = kTextNotConnected;
    f.StbInf.Hint[5] = UnknownKitHint();
    return;
  }
  f.StbInf.Hint[5].clear();
  f.St.HwVersion = v->Hw;
  f.St.FwVersion = v->Fw;
  f.StbInf.Panel[5] = VersionText(f.St.HwVersion, f.St.FwVersion);
}

CaptureResult PollCapture(MainForm& f) {
  bool polled = false;
  CaptureHooks hooks;
  hooks.BeforePoll = [&polled] { return std::exchange(polled, true) ? PollChoice::Suspend : PollChoice::Poll; };
  hooks.Complete = [&f] {
    f.TimerPaint.Enabled = false;
    return ReadDepthK(f);
  };
  DeviceClient dev(f.St.VendorSetup);
  std::vector<uint16_t> words = MemoryWords(f);
  const CaptureResult r = CaptureRun(dev, std::move(hooks)).Resume(words);
  if (r == CaptureResult::PollFailed) TransferFailed(f);
  if (r == CaptureResult::Complete || r == CaptureResult::ReadFailed)
    ReadBackDone(f, kReadCapture, r == CaptureResult::Complete, std::move(words));
  return r;
}

CaptureSettings SettingsFromBoxes(const MainForm& f) {
  CaptureSettings s;
  s.Divider = PeriodDivider(f.TbCmbFre.Text());
  s.DepthK = uint32_t(StrToInt(f.EdtAddrEnd.Text));
  s.TrigK = uint32_t(StrToInt(f.EdtTrigPst.Text));
  s.Trigger = f.St.Trigger;
  return s;
}

void SendStartCommand(MainForm& f) {
  if (ExtraPeriodSelected(f) || ExtraDepthShown(f)) {
    f.ShowMessage(ExtraPeriodSelected(f) ? ExtraPeriodStartMessage(f.TbCmbFre.Text())
                                         : ExtraDepthStartMessage(f.EdtAddrEnd.Text));
    f.TimerPaint.Enabled = false;
    f.LEDWork = false;
    return;
  }
  const CaptureSettings s = SettingsFromBoxes(f);
  // The first status poll is the poll timer's.
  CaptureHooks hooks;
  hooks.BeforePoll = [] { return PollChoice::Suspend; };
  DeviceClient dev(f.St.VendorSetup);
  // Nothing is read here: the poll timer's first tick polls (PollCapture).
  if (CaptureRun(dev, std::move(hooks)).Start(s, {}) == CaptureResult::StartFailed) {
    TransferFailed(f);
    return;
  }
  f.St.StartPeriodIndex = SamplePeriodIndex(f.TbCmbFre.Text());
  f.TimerPaint.Interval = 500;
  f.TimerPaint.Enabled = true;
  f.LEDWork = true;
}

void TbBtnStopClick(MainForm& f) {
  if (!DeviceClient(f.St.VendorSetup).Stop()) {
    TransferFailed(f);
    return;
  }
  f.TimerPaint.Enabled = false;
  f.LEDWork = false;
}

void ReadBack(MainForm& f, uint8_t mode) {
  const uint32_t d = ReadDepthK(f);
  std::vector<uint16_t> words = MemoryWords(f);
  const bool ok = DeviceClient(f.St.VendorSetup).ReadBack(mode, d, words);
  ReadBackDone(f, mode, ok, std::move(words));
}

void MenuTestPatternClick(MainForm& f, uint8_t mode) {
  if (!f.St.DeviceDetected()) {
    QueryVersion(f);
    if (!f.St.DeviceDetected()) {
      f.ShowMessage(kTextNoDevice);
      f.TimerPaint.Enabled = false;
      return;
    }
  }
  ReadBack(f, mode);
}

}  // namespace zv
