// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a long capture: the hour-like session (724M samples, an I2C read
// every 0.5 s) read into its store on every core and on one, its time and
// the peak of resident memory it adds; and the command-line tool's whole
// "info" of it beside one "unzip -p" of the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "files/capture_loader.h"
#include "files/sigrok_session.h"
#include "hour_session.h"
#include "model/file_io.h"
#include "run_program.h"

namespace zv {
namespace {

// The process's resident memory, and its peak since ResetPeak (KiB).
uint64_t StatusKiB(const char* key) {
  std::ifstream f("/proc/self/status");
  for (std::string line; std::getline(f, line);) {
    if (line.rfind(key, 0) == 0) return std::stoull(line.substr(line.find(':') + 1));
  }
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void OpenHour(benchmark::State& state, unsigned threads, const std::string& path = bench::HourSession()) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  uint64_t peak = 0, store = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const uint64_t base = StatusKiB("VmRSS");
    state.ResumeTiming();
    ImportOptions o;
    o.Threads = threads;
    const ImportedCapture in = ReadSigrokSession(bytes, o);
    state.PauseTiming();
    if (in.Samples.Length() != bench::kHourSamples) state.SkipWithError("wrong length");
    peak = std::max(peak, StatusKiB("VmHWM") - base);
    store = in.Samples.Bytes();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = double(peak) / 1024;
  state.counters["store_MB"] = double(store) / 1e6;
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

void BM_OpenHourSession(benchmark::State& state) { OpenHour(state, 0); }
BENCHMARK(BM_OpenHourSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OpenHourSessionOneThread(benchmark::State& state) { OpenHour(state, 1); }
BENCHMARK(BM_OpenHourSessionOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Members of 1,000,000 bytes: each piece starts off a block boundary.
void BM_OpenHourSessionOddMembers(benchmark::State& state) { OpenHour(state, 0, bench::HourSessionOddMembers()); }
BENCHMARK(BM_OpenHourSessionOddMembers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The capture as the window and the command line load it (the file read,
// the store padded to the memory).
void BM_LoadHourCapture(benchmark::State& state) {
  const std::string& path = bench::HourSession();
  uint64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const uint64_t base = StatusKiB("VmRSS");
    state.ResumeTiming();
    const LoadedCapture lc = LoadCapture(path);
    benchmark::DoNotOptimize(lc.Cap().Length());
    state.PauseTiming();
    peak = std::max(peak, StatusKiB("VmHWM") - base);
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = double(peak) / 1024;
}
BENCHMARK(BM_LoadHourCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

#ifdef ZORVANE_CLI
using zv::bench::ProcessSeconds;

// Each iteration runs both, in turn; the ratio is of their sums.
void BM_CliInfoHourVsUnzip(benchmark::State& state) {
  const std::string& path = bench::HourSession();
  double info = 0, unzip = 0;
  for (auto _ : state) {
    const double u = ProcessSeconds({"unzip", "-p", path});
    const double i = ProcessSeconds({ZORVANE_CLI, "info", path});
    if (u < 0 || i < 0) state.SkipWithError("a process failed");
    unzip += u;
    info += i;
  }
  state.counters["info_ms"] = 1000 * info / double(state.iterations());
  state.counters["unzip_ms"] = 1000 * unzip / double(state.iterations());
  state.counters["ratio"] = unzip > 0 ? info / unzip : 0;
}
BENCHMARK(BM_CliInfoHourVsUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif

}  // namespace
}  // namespace zv
