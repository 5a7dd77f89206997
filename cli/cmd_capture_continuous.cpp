// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// capture --continuous: captures until a count, a time, Ctrl+C or a stop
// condition over the decoders' annotations or the samples; each capture
// into a folder as it arrives, or the history as one session file.
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "cli/capture_decoders.h"
#include "cli/capture_job.h"
#include "cli/load.h"
#include "decoders/stop_condition.h"
#include "files/capture_folder.h"
#include "files/history_file.h"
#include "model/errors.h"

namespace zv::cli {

namespace {

// Repeats captures until a limit, an interrupt or a matching capture ends the run, and writes what
// the options ask for. The options are checked and the decoders set up before the first capture.
// Each round then takes a capture into the job, adds it to a bounded history, writes it to the
// folder if there is one, tests the stop condition and prints a line about it. The job and the
// newest history entry describe the same capture, which is what lets the final output be written
// from either.
bool IsFolder(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

double SecondsOption(const Parsed& p) {
  // Zero stands for "no time limit"; it cannot clash with a given value, since those must be above
  // 0.
  if (!p.Has("seconds")) return 0;
  const std::string v = p.Value("seconds", "");
  try {
    size_t used = 0;
    const double s = std::stod(v, &used);
    // Text with a tail such as "5x" is refused because stod uses only part of it. NaN fails both
    // comparisons and infinity fails the upper one.
    if (used == v.size() && s > 0 && s < 1e9) return s;
  } catch (const std::exception&) {}
  throw UsageError("Invalid value '" + v + "' for --seconds (a number of seconds above 0)");
}

StopCondition ConditionOf(const Parsed& p, const SampleRate& rate) {
  try {
    if (p.Has("until")) {
      StopCondition c = StopCondition::Parse(StopCondition::Kind::Annotations, p.Value("until", ""));
      c.Q->CheckTimeBase(rate);
      return c;
    }
    if (p.Has("until-signal")) {
      StopCondition c = StopCondition::Parse(StopCondition::Kind::Signal, p.Value("until-signal", ""));
      // Counting glitches works without a time base; the other signal conditions need one and are
      // refused for an external clock.
      if (c.Signal->What != SignalCondition::Kind::GlitchesAbove && !rate.HasTimeBase())
        throw UsageError("--until-signal " + c.Text + " needs a sample period (not the external clock)");
      return c;
    }
  } catch (const QueryError& e) {
    throw UsageError("--until: " + e.Text().En);
  } catch (const std::invalid_argument& e) { throw UsageError(std::string("--until-signal: ") + e.what()); }
  // An empty condition is not armed, and the run then ends by count, time or Ctrl+C.
  return {};
}

std::vector<std::string> Specs(const Parsed& p) {
  const auto all = p.All.find("decoder");
  // An option given several times has its values in All; one given once is found through Value.
  if (all != p.All.end()) return all->second;
  if (p.Has("decoder")) return {p.Value("decoder", "")};
  return {};
}

// The capture of job as OUT: a session file (.zvs) or a capture file.
void WriteOut(const HistoryEntry& e, CaptureJob& job, const std::string& path) {
  if (IsSessionFileName(path)) {
    CaptureHistory one;
    one.Add(e.Cap, e.TakenMs);
    SaveHistoryFile(path, one, SessionState{});
  } else {
    // Saves the job and not e, so it is correct only while e is the capture the job holds. Both
    // calls pass the newest entry.
    SaveCapture(job.Lc, path);
  }
}

}  // namespace

int CaptureContinuously(const Parsed& p, Io& io, DeviceClient& dev, CaptureJob& job) {
  const std::string& outPath = p.Positionals[0];
  const std::vector<std::string> specs = Specs(p);
  if (p.Has("until") && p.Has("until-signal")) throw UsageError("--until and --until-signal exclude each other");
  if (p.Has("until") && specs.empty()) throw UsageError("--until needs --decoder SPEC (the decoders it looks at)");
  if (!p.Has("until") && !specs.empty()) throw UsageError("--decoder needs --until QUERY");
  // Zero means no limit. IntOption accepts nothing below 1, so a given count is never mistaken for
  // it.
  const int count = p.Has("count") ? IntOption(p, "count", 1, 1, INT_MAX) : 0;
  const double seconds = SecondsOption(p);
  const SampleRate rate = SampleRate::OfEntry(kSamplePeriods[size_t(job.PeriodIndex)]);
  const StopCondition cond = ConditionOf(p, rate);
  if (count == 0 && seconds == 0 && !cond.Armed())
    throw UsageError("--continuous needs --count, --seconds, --until or --until-signal");
  std::unique_ptr<CaptureFolder> folder;
  std::string historyPath;
  if (p.Has("out")) {
    const std::string out = p.Value("out", "");
    if (IsFolder(out)) folder = std::make_unique<CaptureFolder>(out);
    else if (IsSessionFileName(out)) historyPath = out;
    else throw UsageError("--out " + out + " is neither a folder nor a session file (.zvs)");
  }
  CaptureHistory history;
  history.SetLimit(size_t(p.Has("history") ? IntOption(p, "history", 32, 1, int(CaptureHistory::kMaxLimit))
                                           : int(CaptureHistory::kDefaultLimit)));
  CaptureDecoders decoders(specs);

  // The clock starts after the decoders are loaded, so their setup does not use up --seconds.
  const auto begin = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
  const auto summary = [&](int n) {
    char line[128];
    std::snprintf(line, sizeof line, "%d captures in %.2f s (%.1f per second)\n", n, elapsed(),
                  elapsed() > 0 ? n / elapsed() : 0.0);
    io.Err << line;
  };
  const auto saveHistory = [&] {
    // Does nothing unless --out named a session file and at least one capture was taken.
    if (!historyPath.empty() && !history.Empty()) SaveHistoryFile(historyPath, history, SessionState{});
  };
  int n = 0;
  for (;;) {
    std::string failure;
    if (!TakeCapture(dev, job, io, failure)) {
      // The history is saved before the cause is looked at, so a device failure keeps the captures
      // already taken.
      saveHistory();
      // An interrupt counts as a normal end only if a capture was completed; before the first one
      // there is nothing to write and the status is 1.
      if (!g_captureInterrupted || n == 0) {
        io.Err << failure << "\n";
        return 1;
      }
      break;  // Ctrl+C ends the run as a count would
    }
    ++n;
    job.Lc.St->Cap = history.Add(job.Lc.St->Cap, NowMs());
    // The entry just added is the last one. The reference is used only within this round, before
    // the next Add changes the history.
    const HistoryEntry& e = history.At(history.Size() - 1);
    if (folder) {
      try {
        folder->Write(e);
      } catch (const FileError& err) {
        saveHistory();
        io.Err << err.what() << " (" << folder->Written() << " captures saved)\n";
        return 1;
      }
    }
    std::optional<StopMatch> match;
    if (cond.Armed()) {
      // With a signal condition there are no decoders, as --decoder is accepted only with --until,
      // and the list of runs is empty.
      std::vector<std::shared_ptr<const AnnotationRun>> runs = decoders.Run(*job.Lc.St);
      std::vector<const AnnotationRun*> ptrs;
      ptrs.reserve(runs.size());
      // CheckStop takes plain pointers; runs keeps the objects alive during the call.
      for (const auto& r : runs) ptrs.push_back(r.get());
      try {
        match = CheckStop(cond, *e.Cap, ptrs);
      } catch (const std::invalid_argument& err) { throw UsageError(err.what()); }
    }
    io.Out << "capture " << n << " " << TimeOfDayText(e.TakenMs) << " " << ByteCountText(e.Bytes);
    if (match) io.Out << " match at samples " << match->First << ".." << match->Last << ": " << match->What;
    // Flushed so that a program reading the output through a pipe sees each capture as it happens.
    io.Out << "\n" << std::flush;
    if (match) {
      WriteOut(e, job, outPath);
      saveHistory();
      summary(n);
      return 0;
    }
    // Checked after a completed capture, and after the match, so a match in the last permitted
    // capture still counts. With --count 3 the loop ends when n reaches 3.
    if ((count > 0 && n >= count) || (seconds > 0 && elapsed() >= seconds)) break;
  }
  saveHistory();
  summary(n);
  // Reaching this point with a condition means nothing matched: status 1, and OUT is not written.
  if (cond.Armed()) {
    io.Err << "no capture matched " << cond.Text << "\n";
    return 1;
  }
  if (!history.Empty()) WriteOut(history.At(history.Size() - 1), job, outPath);
  return 0;
}

}  // namespace zv::cli
