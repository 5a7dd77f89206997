// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// capture [--period 20ns] [--depth 512] [--trigger 8] [--trigger-file F.tst] [--channels F.csf]
//         [--continuous [--count N] [--seconds S] [--out DIR|FILE.zvs] [--until QUERY --decoder SPEC]
//          [--until-signal COND]] OUT
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "cli/analyser_capture.h"
#include "cli/capture_job.h"
#include "cli/cli.h"
#include "cli/load.h"
#include "device/capture_run.h"
#include "device/device_client.h"
#include "device/device_texts.h"
#include "model/sample_period.h"

namespace zv::cli {

namespace {

// Takes a capture from the analyser and saves it, or hands over to the continuous run after the
// shared preparation. Capture checks the options, fills one CaptureJob with settings, channel
// names and trigger, and makes sure a device answers. TakeCapture then performs one capture into
// that job and is used by both modes. The signal handler does no more than set a flag, which
// TakeCapture reads before starting and between polls, so that the analyser is stopped from normal
// code and not from inside the handler.
void OnInterrupt(int) { g_captureInterrupted = 1; }

// SIGINT and SIGTERM stop the capture (the analyser is told) instead of
// leaving it running.
struct InterruptGuard {
  // The flag is cleared before the handlers are installed; the other way round, a signal arriving
  // in between would be lost. The previous handlers are kept for the destructor.
  InterruptGuard() {
    g_captureInterrupted = 0;
    oldInt_ = std::signal(SIGINT, OnInterrupt);
    oldTerm_ = std::signal(SIGTERM, OnInterrupt);
  }
  ~InterruptGuard() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
  }
  // The handlers in force before the guard, put back when it goes out of scope, also when an
  // exception leaves the capture.
  void (*oldInt_)(int);
  void (*oldTerm_)(int);
};

std::string PeriodItems() {
  std::string s;
  for (const SamplePeriod& p : kSamplePeriods) s += (s.empty() ? "" : ", ") + std::string(p.Text);
  return s;
}

// Options and files are checked before the device is opened, so a mistake in them is reported even
// with no analyser attached.
int Capture(const Parsed& p, Io& io) {
  CaptureJob job;
  job.PeriodText = p.Value("period", std::string(kSamplePeriods[kDefaultPeriodIndex].Text));
  job.PeriodIndex = SamplePeriodIndex(job.PeriodText);
  // A negative index means the text is not an item of the period table. Past this point the index
  // can be used on kSamplePeriods.
  if (job.PeriodIndex < 0)
    throw UsageError("Invalid value '" + job.PeriodText + "' for --period (one of " + PeriodItems() + ")");
  job.DepthK = IntOption(p, "depth", 512, 1, 512);
  job.TrigK = IntOption(p, "trigger", 8, 0, 511);
  // Defaults take part in this check: "--depth 8" alone is refused, because the trigger position
  // is then 8 as well and has to be below the depth.
  if (job.TrigK >= job.DepthK) {
    throw UsageError("--trigger " + std::to_string(job.TrigK) + " is not below --depth " + std::to_string(job.DepthK));
  }
  if (!p.Has("continuous")) {
    // These options are read by the continuous run; in a single capture they are refused rather
    // than silently ignored.
    for (const char* o : {"count", "seconds", "out", "until", "until-signal", "decoder", "history"})
      if (p.Has(o)) throw UsageError(std::string("--") + o + " needs --continuous");
  }

  // Refers to the state inside job, so the channels and trigger loaded here are the ones saved
  // with the capture later.
  CaptureState& st = *job.Lc.St;
  if (p.Has("channels")) LoadChannelFile(p.Value("channels", ""), st.Channels);
  if (p.Has("trigger-file")) LoadTriggerFile(p.Value("trigger-file", ""), st.Trigger);

  job.Settings.Divider = kSamplePeriods[size_t(job.PeriodIndex)].Divider;
  job.Settings.DepthK = uint32_t(job.DepthK);
  job.Settings.TrigK = uint32_t(job.TrigK);
  // Copied after the trigger file has been loaded; taken earlier, the settings would miss its
  // pattern.
  job.Settings.Trigger = st.Trigger;

  DeviceClient dev(st.VendorSetup);
  auto fail = [&](const std::string& text) {
    // Returns to the start of the line and erases it, so the message does not land on top of the
    // progress text. Output that is not a terminal gets no control codes.
    if (io.ErrIsTerminal) io.Err << "\r\033[K";
    io.Err << text << "\n";
    return 1;
  };
  const std::optional<DeviceVersions> v = dev.Versions();
  if (!v || !v->Detected()) return fail(kTextNoDevice);
  st.HwVersion = v->Hw;
  st.FwVersion = v->Fw;

  // Installed only now, so Ctrl+C during the preparation acts as it did before. The guard lives
  // until the function returns and thus covers the whole continuous run; as the flag is cleared
  // only in its constructor, one Ctrl+C is enough to end that run.
  InterruptGuard guard;
  if (p.Has("continuous")) return CaptureContinuously(p, io, dev, job);
  std::string failure;
  // Tests whether the optional holds a value, not the bool inside it; a capture that was not
  // completed comes back empty.
  if (!TakeCapture(dev, job, io, failure)) return fail(failure);
  SaveCapture(job.Lc, p.Positionals[0]);
  return 0;
}

}  // namespace

// volatile sig_atomic_t is the type a signal handler may write while ordinary code reads it.
volatile std::sig_atomic_t g_captureInterrupted = 0;

// On success job.Lc holds the new capture. On cancellation or a failed transfer it returns before
// touching job.Lc, so the previous capture stays there, which the continuous run relies on when
// Ctrl+C ends it.
std::optional<bool> TakeCapture(DeviceClient& dev, CaptureJob& job, Io& io, std::string& failure) {
  const auto begin = std::chrono::steady_clock::now();
  bool polled = false;
  CaptureHooks hooks;
  // The first poll at once, then one every 50 ms with the progress line.
  hooks.BeforePoll = [&] {
    // exchange yields the old value: false on the first call, which polls without delay, and true
    // from then on.
    if (!std::exchange(polled, true)) return PollChoice::Poll;
    // Looked at before the 50 ms sleep, so a signal is acted on at the next poll.
    if (g_captureInterrupted) return PollChoice::Cancel;
    if (io.ErrIsTerminal) {
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      char line[96];
      // The leading \r makes each update overwrite the last one. snprintf cuts the text to the
      // buffer if it is too long.
      std::snprintf(line, sizeof line, "\rCapturing %dK samples at %s: waiting for the trigger (%.1f s)", job.DepthK,
                    job.PeriodText.c_str(), secs);
      io.Err << line << std::flush;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return PollChoice::Poll;
  };
  hooks.Complete = [&] {
    if (io.ErrIsTerminal) io.Err << "\r\033[KReading " << job.DepthK << "K samples" << std::flush;
    return uint32_t(job.DepthK);
  };
  // Catches a Ctrl+C that arrived between two captures of a continuous run, before the analyser is
  // started again.
  if (g_captureInterrupted) {
    failure = "capture stopped";
    return std::nullopt;
  }
  // Sized for the full sample memory, whatever depth was chosen.
  std::vector<uint16_t> words(kSampleWords, 0);
  switch (CaptureRun(dev, std::move(hooks)).Start(job.Settings, words)) {
    case CaptureResult::Complete: break;
    case CaptureResult::Cancelled: failure = "capture stopped"; return std::nullopt;
    // Any result other than complete or cancelled is reported as a transfer error.
    default: failure = kTextTransferError; return std::nullopt;
  }
  if (io.ErrIsTerminal) io.Err << "\r\033[K" << std::flush;

  SetAnalyserCapture(job.Lc, std::move(words), job.DepthK, job.TrigK, job.PeriodIndex, job.PeriodText);
  return true;
}

Command CaptureCommand() {
  Command c;
  c.Name = "capture";
  c.Positional = {"OUT"};
  c.Summary = "Capture from the analyser into a capture file, once or continuously";
  c.Description =
      "Starts one capture on the analyser (through libZorvane; ZORVANE_KIT=sim selects the\n"
      "simulated analyser), waits for it to complete, reads the sample memory and saves\n"
      "it with the settings as a capture file (.dat) that the program opens. Ctrl+C stops\n"
      "the analyser and writes nothing.\n"
      "--continuous captures again and again until --count captures, --seconds or Ctrl+C,\n"
      "and writes the last capture to OUT (.dat, or a session file .zvs). --out DIR writes\n"
      "every capture to the folder as it arrives (capture-000001.zvs, ...; each file is\n"
      "whole once written, and a disk about to fill stops the run with exit status 1);\n"
      "--out FILE.zvs writes the last --history captures as one session file with a\n"
      "segment per capture ('info' lists them, 'export --segment K' takes one out).\n"
      "--until QUERY stops at the first capture whose annotations of the --decoder SPECs\n"
      "match the query (the language of --find), --until-signal COND at the first whose\n"
      "samples meet the condition (pulse:12<500ns, pulse:1>2ms, gap:1>1ms, glitches:12>5).\n"
      "With a stop condition OUT gets the matching capture and the exit status is 0; after\n"
      "--count or --seconds without a match, 1 and no OUT. Each line on stdout names a\n"
      "capture: its number, time of day, what it costs in memory and, for the match, where.\n"
      "Ctrl+C ends a continuous run as --count would. A capture may start inside a character:\n"
      "its first characters can decode as errors, which 'class:error && t>3ms' passes over.\n"
      "SPEC: sigrok's decoders as 'decode pd -P' takes them (uart:rx=1:baudrate=115200), or\n"
      "a built-in decoder: zv:uart:channel=1:baud=115200[:parity=odd:data-bits=8],\n"
      "zv:i2c:scl=2:sda=3, zv:spi:cs=4:sck=5:miso=7:mosi=6[:lsb-first][:falling].";
  c.Options = {
      {"period", "PERIOD", "Sample period: an item of the period box, 10ns ... 10ms, 外部上升沿, 外部下降沿 [20ns]"},
      {"depth", "K", "Storage depth in K samples, 1..512 [512]"},
      {"trigger", "K", "Trigger position in K samples, below the depth [8]"},
      {"trigger-file", "F.tst", "Trigger pattern from a trigger settings file [no trigger]"},
      {"channels", "F.csf", "Channel names, shown flags and buses from a channel settings file"},
      {"continuous", "", "Capture again and again (see above)"},
      {"count", "N", "With --continuous: stop after N captures"},
      {"seconds", "S", "With --continuous: stop after S seconds"},
      {"out", "DIR|FILE.zvs", "With --continuous: every capture into a folder, or the history as one session"},
      {"history", "N", "With --out FILE.zvs: the last N captures kept [32]"},
      {"until", "QUERY", "With --continuous: stop on a capture whose annotations match"},
      {"until-signal", "COND", "With --continuous: stop on a capture whose samples meet the condition"},
      {"decoder", "SPEC", "The decoders --until looks at (repeat for several)"},
  };
  c.Run = Capture;
  return c;
}

}  // namespace zv::cli
