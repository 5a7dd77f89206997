// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Costs of the library's calls over the simulated kit: one kit opening, and
// reading a full 1 MiB sample memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "simulator/sim_bus.h"
#include "zorvane.h"

namespace {

void UseSimulatedKit() {
  setenv("ZORVANE_KIT", "sim", 1);
  zorvane::sim::Bus::Instance().Reset();
}

const uint8_t kSetup2[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
const uint8_t kSetup4[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x04, 0x00};

// One call's overhead: open the kit, attach, a 2-byte command, close.
void BM_KitOpen(benchmark::State& state) {
  UseSimulatedKit();
  const uint8_t stop[2] = {0xC4, 0x01};
  for (auto _ : state) {
    if (!USBSetupWrite(kSetup2, 2, stop)) state.SkipWithError("USBSetupWrite failed");
  }
  zorvane::sim::Bus::Instance().Reset();
}
BENCHMARK(BM_KitOpen)->Name("Kit/open")->Unit(benchmark::kMillisecond);

// USBReadPipes of the depth-512 read-back: 1 MiB in four chunks.
void BM_Read1MiB(benchmark::State& state) {
  UseSimulatedKit();
  const uint8_t readBack[4] = {0xC2, 0x04, 0x00, 0x04};  // counter pattern, 1024 KiB
  std::vector<uint8_t> buf(1048576);
  for (auto _ : state) {
    state.PauseTiming();
    if (!USBSetupWrite(kSetup4, 4, readBack)) state.SkipWithError("USBSetupWrite failed");
    state.ResumeTiming();
    if (!USBReadPipes(0x86, uint32_t(buf.size()), buf.data())) state.SkipWithError("USBReadPipes failed");
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
  zorvane::sim::Bus::Instance().Reset();
}
BENCHMARK(BM_Read1MiB)->Name("USBReadPipes/1MiB")->Unit(benchmark::kMillisecond);

// A depth-512 capture at the period of the argument (10 ns units): start,
// completion (the simulator samples 512K words of its scenario), read-back.
void BM_Capture512K(benchmark::State& state) {
  UseSimulatedKit();
  zorvane::sim::Bus::Instance().SetInstantCompletion(true);
  const uint32_t divider = uint32_t(state.range(0));
  const uint8_t start[16] = {0xC0,
                             uint8_t(divider),
                             uint8_t(divider >> 8),
                             uint8_t(divider >> 16),
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0xFF,
                             0x01,
                             0x08,
                             0x00,
                             0x54};
  const uint8_t status[2] = {0xC1, 0x01};
  const uint8_t readBack[4] = {0xC2, 0x00, 0x00, 0x04};
  const uint8_t kSetup16[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x10, 0x00};
  std::vector<uint8_t> reply(512), buf(1048576);
  for (auto _ : state) {
    bool ok = USBSetupWrite(kSetup16, 16, start) && USBSetupWrite(kSetup2, 2, status) &&
              USBReadPipes(0x86, 512, reply.data()) && (reply[0] & 0x80) && USBSetupWrite(kSetup4, 4, readBack) &&
              USBReadPipes(0x86, uint32_t(buf.size()), buf.data());
    if (!ok) state.SkipWithError("capture failed");
    benchmark::DoNotOptimize(buf.data());
  }
  zorvane::sim::Bus::Instance().Reset();
}
BENCHMARK(BM_Capture512K)->Name("Sim/capture512K")->Arg(2)->Arg(100)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
