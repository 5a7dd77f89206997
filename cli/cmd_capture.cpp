// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// capture [--period 20ns] [--depth 512] [--trigger 8] [--trigger-file F.tst] [--channels F.csf] OUT.dat
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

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
  const std::string periodText = p.Value("period", std::string(kSamplePeriods[kDefaultPeriodIndex].Text));
  const int periodIndex = SamplePeriodIndex(periodText);
  if (periodIndex < 0)
    throw UsageError("Invalid value '" + periodText + "' for --period (one of " + PeriodItems() + ")");
  const int depthK = IntOption(p, "depth", 512, 1, 512);
  const int trigK = IntOption(p, "trigger", 8, 0, 511);
  if (trigK >= depthK) {
    throw UsageError("--trigger " + std::to_string(trigK) + " is not below --depth " + std::to_string(depthK));
  }

  LoadedCapture lc;
  CaptureState& st = *lc.St;
  if (p.Has("channels")) LoadChannelFile(p.Value("channels", ""), st.Channels);
  if (p.Has("trigger-file")) LoadTriggerFile(p.Value("trigger-file", ""), st.Trigger);

  CaptureSettings s;
  s.Divider = kSamplePeriods[size_t(periodIndex)].Divider;
  s.DepthK = uint32_t(depthK);
  s.TrigK = uint32_t(trigK);
  s.Trigger = st.Trigger;

  DeviceClient dev(st.VendorSetup);
  auto fail = [&](const char* text) {
    if (io.ErrIsTerminal) io.Err << "\r\033[K";
    io.Err << text << "\n";
    return 1;
  };
  const std::optional<DeviceVersions> v = dev.Versions();
  if (!v || !v->Detected()) return fail(kTextNoDevice);
  st.HwVersion = v->Hw;
  st.FwVersion = v->Fw;

  InterruptGuard guard;
  const auto begin = std::chrono::steady_clock::now();
  bool polled = false;
  CaptureHooks hooks;
  // The first poll at once, then one every 50 ms with the progress line.
  hooks.BeforePoll = [&] {
    if (!std::exchange(polled, true)) return PollChoice::Poll;
    if (g_interrupted) return PollChoice::Cancel;
    if (io.ErrIsTerminal) {
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      char line[96];
      std::snprintf(line, sizeof line, "\rCapturing %dK samples at %s: waiting for the trigger (%.1f s)", depthK,
                    periodText.c_str(), secs);
      io.Err << line << std::flush;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return PollChoice::Poll;
  };
  hooks.Complete = [&] {
    if (io.ErrIsTerminal) io.Err << "\r\033[KReading " << depthK << "K samples" << std::flush;
    return uint32_t(depthK);
  };
  std::vector<uint16_t> words(kSampleWords, 0);
  switch (CaptureRun(dev, std::move(hooks)).Start(s, words)) {
    case CaptureResult::Complete: break;
    case CaptureResult::Cancelled: return fail("capture stopped");
    default: return fail(kTextTransferError);
  }
  if (io.ErrIsTerminal) io.Err << "\r\033[K" << std::flush;

  zv::Capture c;
  c.Store = SampleStore::Flat(std::move(words));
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
  SaveCapture(lc, p.Positionals[0]);
  return 0;
}

}  // namespace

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
