// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One completed capture on the simulated analyser, from the completing poll
// tick to the drawn capture: status poll and read-back of 512K samples
// through the library, the post-processing of the tick, and the redraw
// message's handler that the tick posts.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/acquisition.h"
#include "app/device_commands.h"
#include "simulator/sim_bus.h"
#include "tests/common/scripted_prompter.h"
#include "view/navigation.h"
#include "zorvane.h"

namespace {

using zorvane::sim::Bus;

void CaptureCycle(benchmark::State& state, uint32_t viewEnd, bool filter) {
  setenv("ZORVANE_KIT", "sim", 1);
  Bus::Instance().Reset();
  Bus::Instance().SetInstantCompletion(true);
  zv::ScriptedPrompter prompter;
  zv::MainForm f;
  f.Prompt = &prompter;
  bool posted = false;
  f.PostPlotRedraw = [&posted] { posted = true; };
  f.EdtAddrEnd.Text = "512";
  f.EdtTrigPst.Text = "8";
  f.ChbFilter = filter;
  f.View.ViewStart = 0;
  f.View.ViewEnd = viewEnd;
  f.PlotLogic.XAxis.SetMinSpan(0, viewEnd);
  zv::QueryVersion(f);
  for (auto _ : state) {
    state.PauseTiming();
    zv::SendStartCommand(f);
    posted = false;
    state.ResumeTiming();
    zv::TimerPaintTimer(f);  // the device reports the capture complete at once
    if (posted) zv::WMPlotRedraw(f);
  }
  if (!prompter.Messages.empty() || !prompter.Errors.empty() || f.LEDWork || f.PlotLogic.Channel[0].Empty())
    state.SkipWithError("capture cycle failed");
  state.SetItemsProcessed(int64_t(state.iterations()) * zv::kSampleWords);
  Bus::Instance().Reset();
}

void BM_CaptureCycle(benchmark::State& state) { CaptureCycle(state, 16384, false); }
void BM_CaptureCycleWholeView(benchmark::State& state) { CaptureCycle(state, zv::kSampleWords, true); }

}  // namespace

BENCHMARK(BM_CaptureCycle)->Name("CaptureCycle/depth512")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureCycleWholeView)
    ->Name("CaptureCycle/depth512_filter_wholeview")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
