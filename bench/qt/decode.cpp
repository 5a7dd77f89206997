// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoders over a full 512K capture: dense traffic (RS232 at 10 samples
// per bit back to back, I2C at 8, SPI at 4 in back-to-back words, the
// scenario of the simulated analyser at 20 ns), and the worst case (every
// channel toggling every sample). Items are samples scanned; the line texts
// are included, the list widget is not, except in Decode/list100k (decode
// plus the list model and view of 100,000 lines, painted once).
//
// Decode/sigrok/...: sigrok-cli's uart, i2c and spi decoders on the same
// capture (raw words through its binary input), the process start-up
// (measured on a 1K capture) taken off; the counter "ours_x" is how many
// times faster our decoder is. Left out when sigrok-cli is not installed.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QListView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "bench_app.h"
#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/qt/listing_model.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "simulator/scenario.h"
#include "tests/decoders/signals.h"

namespace {

using zv::test::Wave;
constexpr size_t kN = 524288;
constexpr uint32_t kPeriod = 1000;  // 1 us: the dense captures' rates below

Wave UartDense() {
  Wave w(kN);
  std::mt19937 rng(1);
  size_t at = 5;
  while (at + 110 < kN) at = w.Uart(0, at, 10, rng() & 0xFF);
  return w;
}
constexpr int32_t kUartBaud = 100000;  // 10 samples per bit at 1 us

Wave I2cDense() {
  Wave w(kN);
  std::mt19937 rng(2);
  zv::test::I2cWriter m{w, 0, 1, 2, 4};
  while (m.at + 600 < kN) {
    m.Start();
    for (int i = 0; i < 16 && m.at + 100 < kN; ++i) m.Byte(rng() & 0xFF, rng() % 8 != 0);
    m.Stop();
  }
  return w;
}

Wave SpiDense() {
  Wave w(kN, 0);
  std::mt19937 rng(3);
  zv::test::SpiWriter m{w, 0, 1, 2, 3, 2, 0};
  m.Select(true);
  while (m.at + 40 < kN) m.Word(rng() & 0xFF, rng() & 0xFF);
  return w;
}

Wave Scenario20ns() {
  Wave w(kN);
  zorvane::sim::scenario::Fill(0, 20, w.s.data(), kN);
  return w;
}

Wave Toggling() {
  Wave w(kN);
  for (size_t i = 0; i < kN; ++i) w.s[i] = (i & 1) ? 0xFFFF : 0x0000;
  return w;
}

using Decoder = std::function<size_t(const zv::DecodeInput&)>;

// Each decoder keeps its result between runs, as a window does: storage is
// allocated once.
Decoder Uart(int ch, int32_t baud) {
  return [r = std::make_shared<zv::UartResult>(), ch, baud](const zv::DecodeInput& in) {
    zv::DecodeUart(in, {ch, baud}, *r);
    return r->Lines.Size();
  };
}
Decoder I2c(int scl, int sda) {
  return [r = std::make_shared<zv::I2cResult>(), scl, sda](const zv::DecodeInput& in) {
    zv::DecodeI2c(in, {scl, sda}, *r);
    return r->Lines.Size();
  };
}
Decoder Spi(int cs, int sck, int miso, int mosi, bool rising = true) {
  return [r = std::make_shared<zv::SpiResult>(),
          o = zv::SpiOptions{cs, sck, miso, mosi, true, rising}](const zv::DecodeInput& in) {
    zv::DecodeSpi(in, o, *r);
    return r->Lines.Size();
  };
}
Decoder Freq() {
  return [r = std::make_shared<zv::FreqResult>()](const zv::DecodeInput& in) {
    zv::MeasureFrequencies(in, *r);
    return r->Lines.Size();
  };
}

void Run(benchmark::State& state, const Wave& w, uint32_t period, const Decoder& d) {
  const zv::DecodeInput in = w.Input(period);
  size_t lines = 0;
  for (auto _ : state) {
    lines = d(in);
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kN));
  state.counters["lines"] = double(lines);
}

// --- sigrok-cli on the same capture ---

bool HaveSigrok() { return std::system("sigrok-cli --version >/dev/null 2>&1") == 0; }

double SigrokSeconds(const std::vector<uint16_t>& words, uint32_t periodNs, const std::string& decoder) {
  const std::string path = "/tmp/zv_bench_" + std::to_string(::getpid()) + ".bin";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 2));
  }
  const std::string cmd = "sigrok-cli -I binary:numchannels=16:samplerate=" + std::to_string(1000000000 / periodNs) +
                          " -i " + path + " -P " + decoder + " --protocol-decoder-samplenum >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::remove(path.c_str());
  return rc == 0 ? s : -1;
}

void RunSigrok(benchmark::State& state, const Wave& w, uint32_t period, const std::string& decoder, const Decoder& d) {
  const std::vector<uint16_t> tiny(w.s.begin(), w.s.begin() + 1024);
  double ours = 0;
  {
    const zv::DecodeInput in = w.Input(period);
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(d(in));
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
  }
  double decode = 0;
  for (auto _ : state) {
    const double startup = SigrokSeconds(tiny, period, decoder);
    const double full = SigrokSeconds(w.s, period, decoder);
    if (startup < 0 || full < 0) {
      state.SkipWithError("sigrok-cli failed");
      return;
    }
    decode = std::max(full - startup, 1e-6);
    state.SetIterationTime(decode);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kN));
  state.counters["ours_x"] = decode / ours;
}

// --- decode plus the list of 100,000 lines ---

void BM_List100k(benchmark::State& state) {
  zv::EnsureApplication();
  // SCK toggling every sample with CS low: a word per 16 samples; 25000
  // words between the cursors give 100,002 lines.
  Wave w(kN, 0);
  for (size_t i = 0; i < kN; ++i) w.s[i] = uint16_t((i & 1) << 1 | ((i >> 3) & 1) << 3);
  zv::DecodeInput in = w.Input(20);
  in.Range = zv::RangeChoice::Cursors;
  in.Cursor1Pos = 0;
  in.Cursor2Pos = 400001;
  QListView view;
  view.setUniformItemSizes(true);
  zv::ListingModel model;
  view.setModel(&model);
  view.resize(420, 600);
  view.show();
  size_t lines = 0;
  for (auto _ : state) {
    auto r = std::make_shared<const zv::SpiResult>(zv::DecodeSpi(in, {}));
    lines = r->Lines.Size();
    model.SetResult(std::move(r));
    view.repaint();
    QCoreApplication::processEvents();
  }
  state.counters["lines"] = double(lines);
}

const Wave& Dense(char which) {
  static const Wave u = UartDense(), i = I2cDense(), s = SpiDense();
  return which == 'u' ? u : which == 'i' ? i : s;
}
const Wave& Sim() {
  static const Wave w = Scenario20ns();
  return w;
}
const Wave& Worst() {
  static const Wave w = Toggling();
  return w;
}

void Register() {
  using benchmark::RegisterBenchmark;
  auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const Decoder uartDense = Uart(0, kUartBaud), uartSim = Uart(0, 115200), uartWorst = Uart(0, 250000);
  const Decoder i2cDense = I2c(0, 1), i2cSim = I2c(1, 2);
  const Decoder spiDense = Spi(0, 1, 2, 3), spiSim = Spi(3, 4, 6, 5), spiWorstFalling = Spi(0, 1, 2, 3, false);
  struct Case {
    const char* name;
    const Wave& (*wave)();
    uint32_t period;
    Decoder d;
  };
  static const Wave& (*dense_u)() = []() -> const Wave& { return Dense('u'); };
  static const Wave& (*dense_i)() = []() -> const Wave& { return Dense('i'); };
  static const Wave& (*dense_s)() = []() -> const Wave& { return Dense('s'); };
  const std::vector<Case> cases = {
      {"Decode/uart/dense10spb", dense_u, kPeriod, uartDense},
      {"Decode/uart/sim20ns", Sim, 20, uartSim},
      {"Decode/uart/worst", Worst, kPeriod, uartWorst},
      {"Decode/i2c/dense8spb", dense_i, kPeriod, i2cDense},
      {"Decode/i2c/sim20ns", Sim, 20, i2cSim},
      {"Decode/i2c/worst", Worst, kPeriod, i2cDense},
      {"Decode/spi/dense4spb", dense_s, kPeriod, spiDense},
      {"Decode/spi/sim20ns", Sim, 20, spiSim},
      {"Decode/spi/worst", Worst, kPeriod, spiWorstFalling},
      {"Decode/freq/sim20ns", Sim, 20, Freq()},
      {"Decode/freq/dense_spi4spb", dense_s, kPeriod, Freq()},
      {"Decode/freq/worst", Worst, kPeriod, Freq()},
  };
  for (const Case& c : cases)
    ms(RegisterBenchmark(c.name, [c](benchmark::State& st) { Run(st, c.wave(), c.period, c.d); }));
  ms(RegisterBenchmark("Decode/list100k", BM_List100k));
  if (!HaveSigrok()) return;
  struct Peer {
    const char* name;
    const Wave& (*wave)();
    const char* decoder;
    Decoder d;
  };
  const std::vector<Peer> peers = {
      {"Decode/sigrok/uart/dense10spb", dense_u, "uart:rx=0:baudrate=100000", uartDense},
      {"Decode/sigrok/i2c/dense8spb", dense_i, "i2c:scl=0:sda=1", i2cDense},
      {"Decode/sigrok/spi/dense4spb", dense_s, "spi:cs=0:clk=1:miso=2:mosi=3", spiDense},
  };
  for (const Peer& p : peers)
    ms(RegisterBenchmark(p.name, [p](benchmark::State& st) { RunSigrok(st, p.wave(), kPeriod, p.decoder, p.d); })
           ->UseManualTime()
           ->Iterations(1));
}

const int kRegistered = (Register(), 0);

}  // namespace
