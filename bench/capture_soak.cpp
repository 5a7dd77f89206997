// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long run on the simulated kit: 100,000 captures (start, status poll,
// read-back of 1K samples, stop) through the library's exports. Reports the
// process size after a warm-up and at the end; the run keeps it flat.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "simulator/sim_bus.h"
#include "zorvane.h"

namespace {

const uint8_t kSetup2[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
const uint8_t kSetup4[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x04, 0x00};
const uint8_t kSetup16[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x10, 0x00};

// Resident set size in KiB.
double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

bool OneCapture(std::vector<uint8_t>& buf) {
  // 10 ns per sample, no trigger, depth 1K, trigger at 0.
  const uint8_t start[16] = {0xC0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x54};
  const uint8_t poll[2] = {0xC1, 0x01};
  const uint8_t readBack[4] = {0xC2, 0x00, 0x02, 0x00};
  const uint8_t stop[2] = {0xC4, 0x01};
  return USBSetupWrite(kSetup16, 16, start) && USBSetupWrite(kSetup2, 2, poll) && USBReadPipes(0x86, 512, buf.data()) &&
         (buf[0] & 0x80) && USBSetupWrite(kSetup4, 4, readBack) && USBReadPipes(0x86, 2048, buf.data()) &&
         USBSetupWrite(kSetup2, 2, stop);
}

void BM_CaptureSoak(benchmark::State& state) {
  setenv("ZORVANE_KIT", "sim", 1);
  auto& bus = zorvane::sim::Bus::Instance();
  bus.Reset();
  bus.SetInstantCompletion(true);
  const int captures = int(state.range(0));
  const int warmUp = 1000;
  std::vector<uint8_t> buf(2048);
  double before = 0, after = 0;
  for (auto _ : state) {
    for (int i = 0; i < captures; ++i) {
      if (!OneCapture(buf)) {
        state.SkipWithError("capture failed");
        break;
      }
      if (i + 1 == warmUp) before = ResidentKiB();
    }
    after = ResidentKiB();
  }
  state.counters["rss_after_warmup_KiB"] = before;
  state.counters["rss_end_KiB"] = after;
  state.counters["growth_KiB"] = after - before;
  state.SetItemsProcessed(int64_t(state.iterations()) * captures);
  bus.Reset();
}

}  // namespace

BENCHMARK(BM_CaptureSoak)->Name("Soak/captures")->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
