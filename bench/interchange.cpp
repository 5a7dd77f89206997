// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Interchange formats: the VCD of the worst capture (every channel changes
// at every sample), reading it back, sigrok sessions both ways, and the
// command-line tool's SPI decode of a 512K capture as a whole process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "files/capture_file.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"
#include "run_program.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

CaptureState& WorstCase() {
  static CaptureState st = [] {
    CaptureState s;
    Capture c;
    c.EditWords().resize(kSampleWords);
    for (uint32_t k = 0; k < kSampleWords; ++k) c.EditWords()[k] = (k & 1) ? 0xFFFF : 0x0000;
    c.AddrEnd = kSampleWords - 1;
    s.SetCapture(std::move(c));
    return s;
  }();
  return st;
}

void BM_WriteVcdWorstCase(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string vcd = WriteVcd(WorstCase(), 20);
    bytes = vcd.size();
    benchmark::DoNotOptimize(vcd.data());
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WriteVcdWorstCase)->Unit(benchmark::kMillisecond);

void BM_ReadVcdWorstCase(benchmark::State& state) {
  const std::string vcd = WriteVcd(WorstCase(), 20);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(vcd.data()), vcd.size());
  for (auto _ : state) benchmark::DoNotOptimize(ReadVcd(bytes, {}).Samples.Length());
}
BENCHMARK(BM_ReadVcdWorstCase)->Unit(benchmark::kMillisecond);

void BM_WriteSigrokSession512K(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(WriteSigrokSession(WorstCase(), 20).data());
}
BENCHMARK(BM_WriteSigrokSession512K)->Unit(benchmark::kMillisecond);

void BM_ReadSigrokSession512K(benchmark::State& state) {
  const std::vector<uint8_t> sr = WriteSigrokSession(WorstCase(), 20);
  for (auto _ : state) benchmark::DoNotOptimize(ReadSigrokSession(sr, {}).Samples.Length());
}
BENCHMARK(BM_ReadSigrokSession512K)->Unit(benchmark::kMillisecond);

// The same read as the window and the command line open it: the samples as
// the capture's store.
void BM_OpenSigrokSession512K(benchmark::State& state) {
  const std::vector<uint8_t> sr = WriteSigrokSession(WorstCase(), 20);
  for (auto _ : state) benchmark::DoNotOptimize(CaptureOfImport(ReadSigrokSession(sr, {}), false).Held());
}
BENCHMARK(BM_OpenSigrokSession512K)->Unit(benchmark::kMillisecond);

#ifdef ZORVANE_CLI
using zv::bench::RunProgram;

// The simulated analyser's scenario, 512K samples at 20 ns, as a capture file.
std::string ScenarioFile() {
  // The library may call a benchmark function several times while it settles the number of
  // iterations; the static makes the file once per process.
  static const std::string path = [] {
    CaptureFile f;
    f.AddrEndText = "512";
    zorvane::sim::scenario::Fill(0, 20, f.SampleBuf.data(), kSampleWords);
    const std::string p = (std::filesystem::temp_directory_path() / "zorvane_bench_512k.dat").string();
    WriteCaptureFile(p, f);
    return p;
  }();
  return path;
}

void BM_CliDecodeSpi512KProcess(benchmark::State& state) {
  const std::vector<std::string> args{ZORVANE_CLI, "decode", "spi", ScenarioFile(), "--cs", "4", "--sck",
                                      "5",         "--miso", "7",   "--mosi",       "6"};
  for (auto _ : state) {
    if (!RunProgram(args)) state.SkipWithError("zorvane-cli failed");
  }
}
// Real time, because the work happens in a child process, whose CPU time the default measurement
// of this process would miss.
BENCHMARK(BM_CliDecodeSpi512KProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliExportVcdWorstCaseProcess(benchmark::State& state) {
  // Prepared once, outside the timed loop, so the figure covers the program's start, its reading
  // of the session and the export, but not the making of its input.
  static const std::string in = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "zorvane_bench_worst.sr").string();
    WriteFileAtomically(p, WriteSigrokSession(WorstCase(), 20));
    return p;
  }();
  const std::string out = (std::filesystem::temp_directory_path() / "zorvane_bench_worst.vcd").string();
  for (auto _ : state) {
    if (!RunProgram({ZORVANE_CLI, "export", "vcd", in, out})) state.SkipWithError("zorvane-cli failed");
  }
}
BENCHMARK(BM_CliExportVcdWorstCaseProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace zv
