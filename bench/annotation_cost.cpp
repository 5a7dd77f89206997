// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a stored sigrok run costs: i2c,eeprom24xx over the 2M-sample EEPROM
// session of the fixtures through the engine, every annotation of both
// decoders kept as the window keeps them (one AnnotationRun per decoder).
// The counters: annotations, stored bytes per annotation (AnnotationRun::
// Bytes over the annotations of both runs, and of eeprom24xx's alone; the
// target: at most 32) and the time of the conversion into runs; the heap a
// malloc_trim gives back after a run (trim_released_mib) and the resident
// memory of the decode process waiting after its run; and the stored bytes
// per annotation of a few more stacks over the fixtures.
#ifdef ZORVANE_HAS_SIGROKDECODE
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/to_annotations.h"
#include "files/capture_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory of process pid ("self" for this one), in MiB.
double ResidentMib(const std::string& pid) {
  std::ifstream f("/proc/" + pid + "/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The decode processes this one started (zorvane-decode children).
std::vector<std::string> DecodeChildren() {
  std::vector<std::string> pids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream f(task.path() / "children");
    for (std::string pid; f >> pid;) pids.push_back(pid);
  }
  return pids;
}

void StoredCost(benchmark::State& state) {
  const zv::LoadedCapture lc = zv::LoadCapture(
      std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/i2c_cat24c256_eeprom/glasgow-firmware-flash.sr");
  zv::sigrok::Engine& engine = zv::sigrok::Engine::Shared();
  const zv::sigrok::Catalogue& cat = engine.Decoders();
  zv::sigrok::RunRequest req;
  req.Stack = {{"i2c", {{"scl", 1}, {"sda", 2}}, {}}, {"eeprom24xx", {}, {{"chip", "onsemi_cat24c256"}}}};
  req.Samples = std::shared_ptr<const zv::SampleStore>(lc.St->Cap, &lc.St->Cap->Store);
  req.SampleRateHz = lc.Rate().RoundedHz();
  const zv::sigrok::RunResult r = engine.Start(req).get();
  if (r.State != zv::sigrok::RunResult::Status::Done) {
    state.SkipWithError(r.Error.c_str());
    return;
  }
  size_t annotations = 0, bytes = 0, top = 0, topBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    annotations = bytes = 0;
    for (const zv::sigrok::DecoderOutput& out : r.Outputs) {
      const auto run = zv::sigrok::ToAnnotationRun(*cat.Find(out.DecoderId), out);
      annotations += run->TotalCount();
      bytes += run->Bytes();
      top = run->TotalCount();
      topBytes = run->Bytes();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  // What a run leaves behind: the window's process trims its heap once a
  // result is stored (SigrokRunner), the decode process after every run.
  {
    zv::sigrok::RunRequest again = req;
    again.AsRuns = true;
    const zv::sigrok::RunResult runs = engine.Start(again).get();
    benchmark::DoNotOptimize(runs.Runs.size());
  }
  const double before = ResidentMib("self");
  malloc_trim(0);
  state.counters["trim_released_mib"] = before - ResidentMib("self");
  double child = 0;
  for (const std::string& pid : DecodeChildren()) child = std::max(child, ResidentMib(pid));
  state.counters["decode_process_idle_mib"] = child;
  // Other real decoder output: every annotation of each stack, in runs.
  const std::string dir = std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/";
  for (const auto& [name, file, spec] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"ds1307", "i2c_ds1307_200khz/rtc_ds1307_200khz.sr", "i2c:scl=SCL:sda=SDA"},
           {"atmega32", "spi_atmega32_mode0/spi_atmega32_00.sr", "spi:cs=1:mosi=2:clk=3"},
           {"spiflash", "spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr",
            "spi:cs=CS:clk=CLK:mosi=MOSI:miso=MISO,spiflash"},
           {"uart", "uart_hello_world_8n1_115200/hello_world_8n1_115200.sr", "uart:rx=TX:baudrate=115200"}}) {
    const zv::LoadedCapture other = zv::LoadCapture(dir + file);
    zv::sigrok::RunRequest q;
    q.Stack = zv::sigrok::ResolveStackSpec(cat, zv::sigrok::ParseStackSpec(spec),
                                           std::vector<std::string>(other.FullNames.begin(), other.FullNames.end()));
    q.Samples = std::shared_ptr<const zv::SampleStore>(other.St->Cap, &other.St->Cap->Store);
    q.SampleRateHz = other.Rate().RoundedHz();
    q.AsRuns = true;
    const zv::sigrok::RunResult o = engine.Start(q).get();
    size_t n = 0, b = 0;
    for (const auto& run : o.Runs) {
      n += run->TotalCount();
      b += run->Bytes();
    }
    state.counters[name + "_bytes_per_annotation"] = double(b) / double(std::max<size_t>(n, 1));
    state.counters[name + "_annotations"] = double(n);
  }
  state.counters["annotations"] = double(annotations);
  state.counters["bytes_per_annotation"] = double(bytes) / double(std::max<size_t>(annotations, 1));
  state.counters["eeprom_annotations"] = double(top);
  state.counters["eeprom_bytes_per_annotation"] = double(topBytes) / double(std::max<size_t>(top, 1));
}

BENCHMARK(StoredCost)->Name("Decode/pd/eeprom_stored")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
#endif
