// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/analyser_capture.h"

#include <vector>

#include "cli/args.h"
#include "device/capture_run.h"
#include "device/device_client.h"
#include "device/device_texts.h"
#include "model/sample_period.h"

namespace zv::cli {

// Takes one capture from the analyser and turns it into a loaded capture in memory.
// CaptureFromAnalyser checks the settings, puts the channel and trigger tables into the state,
// runs the device and hands the words to SetAnalyserCapture. That function copies the tables from
// the state into the new capture, so they have to be set before it is called.
void SetAnalyserCapture(LoadedCapture& lc, std::vector<uint16_t> words, int depthK, int trigK, int periodIndex,
                        const std::string& periodText) {
  CaptureState& st = *lc.St;
  zv::Capture c;
  c.Store = SampleStore::Flat(std::move(words));
  // Positions count from 0: a depth of 512 K ends at 512 * 1024 - 1 = 524287.
  c.AddrEnd = SamplePos(depthK) * 1024 - 1;
  c.TrigPst = SamplePos(trigK) * 1024;
  c.Rate = SampleRate::OfEntry(kSamplePeriods[size_t(periodIndex)]);
  c.Clock = ClockOfEntry(periodIndex);
  c.Channels = st.Channels;
  c.Trigger = st.Trigger;
  c.Source = CaptureSource::Analyser;
  st.AddrEnd = c.AddrEnd;
  st.TrigPst = c.TrigPst;
  st.SetCapture(std::move(c));
  lc.PeriodText = periodText;
  lc.TrigText = std::to_string(trigK);
  lc.DepthText = std::to_string(depthK);
}

LoadedCapture CaptureFromAnalyser(const AnalyserCapture& a) {
  const int periodIndex = SamplePeriodIndex(a.PeriodText);
  if (periodIndex < 0) throw UsageError("Invalid sample period '" + a.PeriodText + "' (an item of the period box)");
  if (a.DepthK < 1 || a.DepthK > 512) throw UsageError("The depth is 1..512 K samples");
  // Equal is refused too: at a depth of 8 K the last sample is 8191, and a trigger at 8 K would be
  // sample 8192.
  if (a.TrigK < 0 || a.TrigK >= a.DepthK) throw UsageError("The trigger position is not below the depth");
  LoadedCapture lc;
  CaptureState& st = *lc.St;
  st.Channels = a.Channels;
  st.Trigger = a.Trigger;

  CaptureSettings s;
  s.Divider = kSamplePeriods[size_t(periodIndex)].Divider;
  s.DepthK = uint32_t(a.DepthK);
  s.TrigK = uint32_t(a.TrigK);
  s.Trigger = st.Trigger;

  DeviceClient dev(st.VendorSetup);
  const std::optional<DeviceVersions> v = dev.Versions();
  if (!v || !v->Detected()) throw CaptureFailed(kTextNoDevice);
  st.HwVersion = v->Hw;
  st.FwVersion = v->Fw;

  CaptureHooks hooks;
  // Cancelled may be left empty, and calling an empty std::function throws, hence the test before
  // the call.
  hooks.BeforePoll = [&] { return a.Cancelled && a.Cancelled() ? PollChoice::Cancel : PollChoice::Poll; };
  hooks.Complete = [&] {
    if (a.Reading) a.Reading();
    return uint32_t(a.DepthK);
  };
  // Sized for kSampleWords at any depth; for a shorter capture AddrEnd, not the buffer's length,
  // marks the last sample.
  std::vector<uint16_t> words(kSampleWords, 0);
  switch (CaptureRun(dev, std::move(hooks)).Start(s, words)) {
    case CaptureResult::Complete: break;
    case CaptureResult::Cancelled: throw CaptureFailed("capture stopped");
    default: throw CaptureFailed(kTextTransferError);
  }

  SetAnalyserCapture(lc, std::move(words), a.DepthK, a.TrigK, periodIndex, a.PeriodText);
  return lc;
}

}  // namespace zv::cli
