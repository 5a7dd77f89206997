// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Continuous mode's captures per second on the simulated analyser (512K at
// 20 ns, completing at once): each iteration is one capture read back, kept
// in the history (by blocks), checked against the stop condition and the
// next one started, as the poll timer's tick runs it, without the redraw.
//   Continuous/plain             no stop condition
//   Continuous/signal            a signal condition (pulse:12<50ns: never met)
//   Continuous/query_builtin_spi the built-in SPI decoder, then a query
//   Continuous/query_sigrok_spi  sigrok's spi decoder (its process), then a query
// items_per_second is captures per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/acquisition.h"
#include "app/continuous.h"
#include "app/device_commands.h"
#include "decoders/annotation_sources.h"
#include "simulator/sim_bus.h"
#include "tests/common/scripted_prompter.h"
#include "zorvane.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/to_annotations.h"
#endif

namespace {

using zorvane::sim::Bus;

enum class Check { None, Signal, BuiltinSpi, SigrokSpi };

void Continuous(benchmark::State& state, Check check) {
  setenv("ZORVANE_KIT", "sim", 1);
  Bus::Instance().Reset();
  Bus::Instance().SetInstantCompletion(true);
  auto clock = std::make_shared<zorvane::sim::ManualClock>();
  clock->Set(2'500'000);  // every capture the same 10.5 ms: lines without a fault
  Bus::Instance().SetClock(clock);
  zv::ScriptedPrompter prompter;
  zv::MainForm f;
  f.Prompt = &prompter;
  f.PostPlotRedraw = [] {};
  f.EdtAddrEnd.Text = "512";
  f.EdtTrigPst.Text = "0";
  f.St.TrigPst = 0;
  f.ChbContinue = true;
  f.Cont.StopKind = check == Check::None ? 0 : check == Check::Signal ? 2 : 1;
  f.Cont.StopText = check == Check::Signal ? "pulse:12<50ns" : "class:miso && 0x42";
  zv::BuiltinDecoder spi;
  spi.What = zv::BuiltinDecoder::Kind::Spi;
  spi.Spi = {3, 4, 6, 5, true, true};  // CS 4, SCK 5, MISO 7, MOSI 6
#ifdef ZORVANE_HAS_SIGROKDECODE
  zv::sigrok::Engine& engine = zv::sigrok::Engine::Shared(zv::sigrok::Engine::Load::AsNeeded);
  const zv::sigrok::Catalogue cat = engine.Decoders({"spi"});
  const std::vector<zv::sigrok::DecoderSetup> stack = {
      {"spi", {{"cs", 4}, {"clk", 5}, {"miso", 7}, {"mosi", 6}}, {}, {}}};
#else
  if (check == Check::SigrokSpi) {
    state.SkipWithError("built without sigrok's decoders");
    return;
  }
#endif
  zv::QueryVersion(f);
  zv::TbBtnStartClick(f);
  for (auto _ : state) {
    zv::TimerPaintTimer(f);  // the capture is complete at once: read back, kept, checked or waiting
    if (!f.Cont.AwaitingCheck) continue;
    std::vector<std::shared_ptr<const zv::AnnotationRun>> runs;
    if (check == Check::BuiltinSpi) {
      runs.push_back(zv::RunDecoder(spi, zv::DecodeSamples::Of(f.St.Cap, f.St.Cap->Length() - 1), f.St.Cap->Rate));
    }
#ifdef ZORVANE_HAS_SIGROKDECODE
    if (check == Check::SigrokSpi) {
      zv::sigrok::RunRequest req;
      req.Stack = stack;
      req.Samples = std::shared_ptr<const zv::SampleStore>(f.St.Cap, &f.St.Cap->Store);
      req.SampleCount = f.St.Cap->Length();
      req.SampleRateHz = f.St.Cap->Rate.RoundedHz();
      const zv::sigrok::RunResult r = engine.Start(std::move(req)).get();
      for (const zv::sigrok::DecoderOutput& out : r.Outputs)
        if (const zv::sigrok::DecoderInfo* d = cat.Find(out.DecoderId))
          runs.push_back(zv::sigrok::ToAnnotationRun(*d, out));
      if (runs.empty() || runs[0]->TotalCount() == 0)
        state.SkipWithError(r.Error.empty() ? "no annotations" : r.Error.c_str());
    }
#endif
    std::vector<const zv::AnnotationRun*> ptrs;
    for (const auto& r : runs) ptrs.push_back(r.get());
    zv::CheckWaitingCapture(f, ptrs);
  }
  if (!prompter.Messages.empty() || !f.LEDWork) state.SkipWithError("continuous mode stopped");
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["capture_kb"] = double(f.History.At(f.History.Size() - 1).Bytes) / 1024.0;
  zv::TbBtnStopClick(f);
  Bus::Instance().Reset();
}

}  // namespace

BENCHMARK_CAPTURE(Continuous, plain, Check::None)
    ->Name("Continuous/plain")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Continuous, signal, Check::Signal)
    ->Name("Continuous/signal")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Continuous, builtin, Check::BuiltinSpi)
    ->Name("Continuous/query_builtin_spi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Continuous, sigrok, Check::SigrokSpi)
    ->Name("Continuous/query_sigrok_spi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
