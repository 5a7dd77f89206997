// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// capture [--period 20ns] [--depth 512] [--trigger 8] [--trigger-file F.tst] [--channels F.csf] OUT.dat
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "cli/analyser_capture.h"
#include "cli/cli.h"
#include "cli/load.h"
#include "device/capture_run.h"
#include "device/device_client.h"
#include "device/device_texts.h"
#include "model/sample_period.h"

namespace zv::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// SIGINT and SIGTERM stop the capture (the analyser is told) instead of
// leaving it running.
struct InterruptGuard {
  InterruptGuard() {
    g_interrupted = 0;
    oldInt_ = std::signal(SIGINT, OnInterrupt);
    oldTerm_ = std::signal(SIGTERM, OnInterrupt);
  }
  ~InterruptGuard() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
  }
  void (*oldInt_)(int);
  void (*oldTerm_)(int);
};

std::string PeriodItems() {
  std::string s;
  for (const SamplePeriod& p : kSamplePeriods) s += (s.empty() ? "" : ", ") + std::string(p.Text);
  return s;
}

int Capture(const Parsed& p, Io& io) {
  AnalyserCapture a;
  a.PeriodText = p.Value("period", std::string(kSamplePeriods[kDefaultPeriodIndex].Text));
  if (SamplePeriodIndex(a.PeriodText) < 0)
    throw UsageError("Invalid value '" + a.PeriodText + "' for --period (one of " + PeriodItems() + ")");
  a.DepthK = IntOption(p, "depth", 512, 1, 512);
  a.TrigK = IntOption(p, "trigger", 8, 0, 511);
  if (a.TrigK >= a.DepthK) {
    throw UsageError("--trigger " + std::to_string(a.TrigK) + " is not below --depth " + std::to_string(a.DepthK));
  }
  if (p.Has("channels")) LoadChannelFile(p.Value("channels", ""), a.Channels);
  if (p.Has("trigger-file")) LoadTriggerFile(p.Value("trigger-file", ""), a.Trigger);

  InterruptGuard guard;
  const auto begin = std::chrono::steady_clock::now();
  bool polled = false;
  // The first poll at once, then one every 50 ms with the progress line.
  a.Cancelled = [&] {
    if (!std::exchange(polled, true)) return false;
    if (g_interrupted) return true;
    if (io.ErrIsTerminal) {
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      char line[96];
      std::snprintf(line, sizeof line, "\rCapturing %dK samples at %s: waiting for the trigger (%.1f s)", a.DepthK,
                    a.PeriodText.c_str(), secs);
      io.Err << line << std::flush;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
  };
  a.Reading = [&] {
    if (io.ErrIsTerminal) io.Err << "\r\033[KReading " << a.DepthK << "K samples" << std::flush;
  };
  LoadedCapture lc;
  try {
    lc = CaptureFromAnalyser(a);
  } catch (const CaptureFailed& e) {
    if (io.ErrIsTerminal) io.Err << "\r\033[K";
    io.Err << e.what() << "\n";
    return 1;
  }
  if (io.ErrIsTerminal) io.Err << "\r\033[K" << std::flush;
  SaveCapture(lc, p.Positionals[0]);
  return 0;
}

}  // namespace

LoadedCapture CaptureFromAnalyser(const AnalyserCapture& a) {
  const int periodIndex = SamplePeriodIndex(a.PeriodText);
  if (periodIndex < 0) throw UsageError("Invalid sample period '" + a.PeriodText + "' (one of " + PeriodItems() + ")");
  if (a.DepthK < 1 || a.DepthK > 512) throw UsageError("The depth is 1..512 K samples");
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
  hooks.BeforePoll = [&] { return a.Cancelled && a.Cancelled() ? PollChoice::Cancel : PollChoice::Poll; };
  hooks.Complete = [&] {
    if (a.Reading) a.Reading();
    return uint32_t(a.DepthK);
  };
  std::vector<uint16_t> words(kSampleWords, 0);
  switch (CaptureRun(dev, std::move(hooks)).Start(s, words)) {
    case CaptureResult::Complete: break;
    case CaptureResult::Cancelled: throw CaptureFailed("capture stopped");
    default: throw CaptureFailed(kTextTransferError);
  }

  zv::Capture c;
  c.Store = SampleStore::Flat(std::move(words));
  c.AddrEnd = SamplePos(a.DepthK) * 1024 - 1;
  c.TrigPst = SamplePos(a.TrigK) * 1024;
  c.Rate = SampleRate::OfEntry(kSamplePeriods[size_t(periodIndex)]);
  c.Clock = ClockOfEntry(periodIndex);
  c.Channels = st.Channels;
  c.Trigger = st.Trigger;
  c.Source = CaptureSource::Analyser;
  st.AddrEnd = c.AddrEnd;
  st.TrigPst = c.TrigPst;
  st.SetCapture(std::move(c));
  lc.PeriodText = a.PeriodText;
  lc.TrigText = std::to_string(a.TrigK);
  lc.DepthText = std::to_string(a.DepthK);
  return lc;
}

Command CaptureCommand() {
  Command c;
  c.Name = "capture";
  c.Positional = {"OUT.dat"};
  c.Summary = "Capture once from the analyser into a capture file";
  c.Description =
      "Starts one capture on the analyser (through libZorvane; ZORVANE_KIT=sim selects the\n"
      "simulated analyser), waits for it to complete, reads the sample memory and saves\n"
      "it with the settings as a capture file (.dat) that the program opens. Ctrl+C stops\n"
      "the analyser and writes nothing.";
  c.Options = {
      {"period", "PERIOD", "Sample period: an item of the period box, 10ns ... 10ms, 外部上升沿, 外部下降沿 [20ns]"},
      {"depth", "K", "Storage depth in K samples, 1..512 [512]"},
      {"trigger", "K", "Trigger position in K samples, below the depth [8]"},
      {"trigger-file", "F.tst", "Trigger pattern from a trigger settings file [no trigger]"},
      {"channels", "F.csf", "Channel names, shown flags and buses from a channel settings file"},
  };
  c.Run = Capture;
  return c;
}

}  // namespace zv::cli
