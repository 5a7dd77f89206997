// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigrok's decoders through our engine (libsigrokdecode on its worker
// thread) on 512K captures: the simulated analyser's scenario at 20 ns
// (uart on channel 1, i2c on 2 and 3) and dense SPI (a bit every 4 samples,
// words back to back, at 1 MHz). Each runs our engine and then sigrok-cli's
// decode of the same samples; sigrok-cli's time is that of a run on the file
// less a run on a 1K file (its start-up), the fastest of three each; the
// counter "ratio" is our fastest run over sigrok-cli's (the target: at most 1.1).
//
// Decode/pd/gui_stall: the dense SPI decode on the engine while the calling
// thread runs a 5 ms timer loop, as the window's event loop would; the counter
// "max_gap_ms" is the longest time between two ticks (the target: 30 ms),
// "idle_max_gap_ms" the same with nothing decoding.
#ifdef ZORVANE_HAS_SIGROKDECODE
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "decoders/sigrok/engine.h"
#include "simulator/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kN = 524288;

std::shared_ptr<const std::vector<uint16_t>> Scenario20ns() {
  static const auto w = [] {
    auto v = std::make_shared<std::vector<uint16_t>>(kN);
    zorvane::sim::scenario::Fill(0, 20, v->data(), kN);
    return v;
  }();
  return w;
}

// CS (channel 1) low throughout, SCK on 2 (mode 0), MISO on 3, MOSI on 4.
std::shared_ptr<const std::vector<uint16_t>> SpiDense() {
  static const auto w = [] {
    auto v = std::make_shared<std::vector<uint16_t>>(kN);
    std::mt19937 rng(3);
    unsigned mi = 0, mo = 0;
    for (size_t i = 0; i < kN; ++i) {
      const size_t bit = i / 4 % 8;
      if (i % 32 == 0) mi = rng() & 0xFF, mo = rng() & 0xFF;
      const bool sck = i % 4 >= 2;
      (*v)[i] = uint16_t(sck << 1 | ((mi >> (7 - bit)) & 1) << 2 | ((mo >> (7 - bit)) & 1) << 3);
    }
    return v;
  }();
  return w;
}

// The words as the engine takes them: a flat store.
std::shared_ptr<const zv::SampleStore> Store(const std::vector<uint16_t>& words) {
  return std::make_shared<const zv::SampleStore>(zv::SampleStore::Flat(words));
}

double SigrokSeconds(const std::vector<uint16_t>& words, uint64_t rate, const std::string& spec) {
  const std::string path = "/tmp/zv_bench_pd_" + std::to_string(::getpid()) + ".bin";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 2));
  }
  const std::string cmd = "sigrok-cli -I binary:numchannels=16:samplerate=" + std::to_string(rate) + " -i " + path +
                          " -P " + spec + " --protocol-decoder-samplenum >/dev/null 2>&1";
  const auto t0 = Clock::now();
  const int rc = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  std::remove(path.c_str());
  return rc == 0 ? s : -1;
}

// Our spec as sigrok-cli's (channel n of ours is its "n-1").
std::string SigrokSpec(const std::vector<zv::sigrok::DecoderSetup>& stack) {
  std::string s;
  for (const auto& d : stack) {
    s += (s.empty() ? "" : ",") + d.Id;
    for (const auto& [id, ch] : d.Channels) s += ":" + id + "=" + std::to_string(ch - 1);
    for (const auto& [id, v] : d.Options) s += ":" + id + "=" + v;
  }
  return s;
}

void RunPd(benchmark::State& state, std::shared_ptr<const std::vector<uint16_t>> words, uint64_t rate,
           std::vector<zv::sigrok::DecoderSetup> stack) {
  zv::sigrok::Engine& engine = zv::sigrok::Engine::Shared();
  engine.Decoders();
  size_t annotations = 0;
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const zv::sigrok::RunResult r = engine.Start({stack, Store(*words), rate}).get();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (r.State != zv::sigrok::RunResult::Status::Done) {
      state.SkipWithError(r.Error.c_str());
      return;
    }
    annotations = r.Outputs.back().Annotations.size();
    ours = ours == 0 ? s : std::min(ours, s);
    state.SetIterationTime(s);
  }
  state.counters["annotations"] = double(annotations);
  state.counters["ours_min_ms"] = ours * 1e3;
  // The fastest of a few runs each: the machine's other load taken off.
  const std::vector<uint16_t> tiny(words->begin(), words->begin() + 1024);
  const std::string spec = SigrokSpec(stack);
  double startup = 1e9, full = 1e9;
  for (int i = 0; i < 3; ++i) {
    startup = std::min(startup, SigrokSeconds(tiny, rate, spec));
    full = std::min(full, SigrokSeconds(*words, rate, spec));
  }
  if (startup < 0 || full < 0) return;  // no sigrok-cli: our time only
  state.counters["sigrok_ms"] = (full - startup) * 1e3;
  state.counters["ratio"] = ours / std::max(full - startup, 1e-6);
}

void GuiStall(benchmark::State& state) {
  zv::sigrok::Engine& engine = zv::sigrok::Engine::Shared();
  engine.Decoders();
  double worst = 0;
  for (auto _ : state) {
    std::future<zv::sigrok::RunResult> f =
        engine.Start({{{"spi", {{"cs", 1}, {"clk", 2}, {"miso", 3}, {"mosi", 4}}, {}}}, Store(*SpiDense()), 1000000});
    auto last = Clock::now();
    while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = Clock::now();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    benchmark::DoNotOptimize(f.get().Outputs.size());
  }
  state.counters["max_gap_ms"] = worst;
  // The same loop for a second with nothing decoding: what the machine's
  // own load gives.
  double idle = 0;
  auto last = Clock::now();
  for (const auto end = last + std::chrono::seconds(1); last < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = Clock::now();
    idle = std::max(idle, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  state.counters["idle_max_gap_ms"] = idle;
}

void Register() {
  auto b = [](const char* name, auto fn) {
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
  };
  b("Decode/pd/uart_sim", [](benchmark::State& s) {
    RunPd(s, Scenario20ns(), 50000000, {{"uart", {{"rx", 1}}, {{"baudrate", "115200"}}}});
  });
  b("Decode/pd/i2c_sim", [](benchmark::State& s) {
    RunPd(s, Scenario20ns(), 50000000, {{"i2c", {{"scl", 2}, {"sda", 3}}, {}}});
  });
  b("Decode/pd/spi_dense", [](benchmark::State& s) {
    RunPd(s, SpiDense(), 1000000, {{"spi", {{"cs", 1}, {"clk", 2}, {"miso", 3}, {"mosi", 4}}, {}}});
  });
  benchmark::RegisterBenchmark("Decode/pd/gui_stall", GuiStall)->Unit(benchmark::kMillisecond)->Iterations(3);
}

const int kRegistered = (Register(), 0);

}  // namespace
#endif
