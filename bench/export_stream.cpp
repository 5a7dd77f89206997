// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Export of a long sparse capture: 100M samples at 1 MHz (100 s), an I2C-like
// burst of 400 edges on channels 1 and 2 every 0.1 s, idle between, held by
// blocks. Each format to a file in /tmp: "whole" makes the file's bytes in
// memory and writes them (the writers' whole-output forms), "streamed" writes
// them as they are made. The counter "peak_mib" is the largest rise of the
// process's resident memory during the export, sampled every millisecond.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "files/export.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#if __has_include("model/byte_out.h")
#define ZV_STREAMED 1
#endif

namespace {

constexpr uint64_t kSamples = 100'000'000;

const zv::CaptureState& Sparse() {
  static const zv::CaptureState st = [] {
    zv::SampleStoreBuilder b;
    uint16_t w = 0x3;
    while (b.Length() < kSamples) {
      b.AppendRun(w, 100'000 - 400 * 5);
      for (int k = 0; k < 400; ++k) b.AppendRun(w ^= uint16_t(k % 2 ? 1 : 2), 5);
    }
    zv::Capture c;
    c.SetStore(b.Finish());
    c.AddrEnd = kSamples - 1;
    c.Source = zv::CaptureSource::File;
    c.Rate = zv::SampleRate::OfHz(1'000'000);
    zv::CaptureState s;
    s.SetCapture(std::move(c));
    s.AddrEnd = kSamples - 1;
    for (int i = 0; i < 2; ++i) s.Channels.ChnValid[i] = 1;
    return s;
  }();
  return st;
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

template <class F>
void Measure(benchmark::State& state, F&& write) {
  const zv::CaptureState& st = Sparse();
  const std::string path = "/tmp/zorvane-bench-" + std::to_string(::getpid()) + "-export";
  long peak = 0;
  for (auto _ : state) {
    // Free heap from before goes back first: the rise is this export's.
    malloc_trim(0);
    const long base = ResidentBytes();
    std::atomic<bool> done{false};
    std::atomic<long> top{base};
    std::thread watch([&] {
      while (!done.load()) {
        top = std::max(top.load(), ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const auto t0 = std::chrono::steady_clock::now();
    write(path, st);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    done = true;
    watch.join();
    top = std::max(top.load(), ResidentBytes());
    peak = std::max(peak, top.load() - base);
    state.SetIterationTime(s);
  }
  state.counters["peak_mib"] = double(peak) / (1 << 20);
  ::unlink(path.c_str());
}

const zv::SampleRate kRate = zv::SampleRate::OfHz(1'000'000);

void Register() {
  auto b = [](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(("Export/sparse100M/" + name).c_str(), [fn](benchmark::State& s) { Measure(s, fn); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(2);
  };
  using St = const zv::CaptureState&;
  b("csv/whole",
    [](const std::string& p, St st) { zv::WriteFileAtomically(p, zv::EncodeCsv(st, zv::CsvTimeBaseOf(kRate))); });
  b("bin/whole", [](const std::string& p, St st) { zv::WriteFileAtomically(p, zv::EncodeBin(st)); });
  b("vcd/whole", [](const std::string& p, St st) { zv::WriteFileAtomically(p, zv::WriteVcd(st, kRate)); });
  b("sr/whole", [](const std::string& p, St st) { zv::WriteFileAtomically(p, zv::WriteSigrokSession(st, kRate)); });
#ifdef ZV_STREAMED
  b("csv/streamed", [](const std::string& p, St st) { zv::WriteCsvFile(p, st, zv::CsvTimeBaseOf(kRate)); });
  b("bin/streamed", [](const std::string& p, St st) { zv::WriteBinFile(p, st); });
  b("vcd/streamed", [](const std::string& p, St st) { zv::WriteVcdFile(p, st, kRate); });
  b("sr/streamed", [](const std::string& p, St st) { zv::WriteSigrokSessionFile(p, st, kRate); });
#endif
}

const int kRegistered = (Register(), 0);

}  // namespace
