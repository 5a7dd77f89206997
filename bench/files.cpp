// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Save and open of a 512K capture file, CSV export of the worst case (16
// channels toggling every sample) and BIN export, each to a file in /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "files/capture_file.h"
#include "files/data_commands.h"
#include "files/export.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace {

// Times four file operations on the same synthetic capture. Each benchmark builds its BusyForm and
// path before the timed loop and unlinks the file after it, so setup and removal stay out of the
// figures. The process id in the path keeps runs going on side by side from overwriting each
// other's files.
std::string TempPath(const char* name) { return "/tmp/zorvane-bench-" + std::to_string(::getpid()) + "-" + name; }

zv::MainForm BusyForm() {
  zv::MainForm f;
  f.EdtTrigPst.Text = "8";
  f.EdtAddrEnd.Text = "512";
  zv::Capture c;
  c.EditWords().resize(zv::kSampleWords);
  // Neighbouring words differ in all 16 bits, so no two adjacent samples are equal.
  for (uint32_t k = 0; k < zv::kSampleWords; ++k) c.EditWords()[k] = (k & 1) ? 0xFFFF : 0x0000;
  c.AddrEnd = zv::kSampleWords - 1;
  c.Source = zv::CaptureSource::Analyser;
  c.Rate = zv::SampleRate::OfEntry(zv::kSamplePeriods[0]);  // "10ns"
  f.St.SetCapture(std::move(c));
  return f;
}

void FileSave(benchmark::State& state) {
  const zv::MainForm f = BusyForm();
  const std::string path = TempPath("save.dat");
  // FromForm is inside the loop, so turning the form into file contents is timed along with the
  // write.
  for (auto _ : state) zv::WriteCaptureFile(path, zv::FromForm(f));
  ::unlink(path.c_str());
}
BENCHMARK(FileSave)->Name("File/save")->Unit(benchmark::kMillisecond);

void FileOpen(benchmark::State& state) {
  zv::MainForm f = BusyForm();
  const std::string path = TempPath("open.dat");
  // The file has to exist before the loop, and writing it is not timed. Each pass opens into the
  // same form.
  zv::WriteCaptureFile(path, zv::FromForm(f));
  for (auto _ : state) zv::OpenDataFile(f, path);
  ::unlink(path.c_str());
}
BENCHMARK(FileOpen)->Name("File/open")->Unit(benchmark::kMillisecond);

void ExportCsvWorst(benchmark::State& state) {
  const zv::MainForm f = BusyForm();
  const std::string path = TempPath("worst.csv");
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string csv = zv::EncodeCsv(f.St, zv::CsvTimeBaseOf("10ns"));
    zv::WriteFileAtomically(path, csv);
    // The form doesn't change between passes, so the last size serves for the counter, in units of
    // 1e6 bytes.
    bytes = csv.size();
  }
  state.counters["MB"] = double(bytes) / 1e6;
  ::unlink(path.c_str());
}
BENCHMARK(ExportCsvWorst)->Name("Export/csv_worst")->Unit(benchmark::kMillisecond);

void ExportBin(benchmark::State& state) {
  const zv::MainForm f = BusyForm();
  const std::string path = TempPath("export.bin");
  for (auto _ : state) zv::WriteFileAtomically(path, zv::EncodeBin(f.St));
  ::unlink(path.c_str());
}
BENCHMARK(ExportBin)->Name("Export/bin")->Unit(benchmark::kMillisecond);

}  // namespace
