// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The query over decoded data: a four-byte sequence through a million
// annotations (random bytes, or I2C-like with an ACK after every byte), over
// the run alone and through the table's lines (what the search box does,
// with the line of each annotation worked out), and a text and field query
// over the same million.
#include <benchmark/benchmark.h>

#include <random>

#include "decoders/annotation_table.h"
#include "decoders/query.h"
#include "decoders/table_query.h"

namespace {

constexpr uint32_t kAnnotations = 1000000;

// kAnnotations annotations in one row; with acks, every other one an ACK
// without a byte. The sequence 0x50 0x00 0x10 0x7F appears once, near the
// end.
std::shared_ptr<zv::AnnotationRun> MillionRun(bool acks) {
  auto run = std::make_shared<zv::AnnotationRun>("i2c", "I2C");
  run->AddClass("data", "数据");
  run->AddClass("ack", "ACK");
  run->AddRow("data", "I2C: 数据", {0, 1});
  uint32_t sets[256];
  for (unsigned v = 0; v < 256; ++v) {
    char t[2][24];
    std::snprintf(t[0], sizeof t[0], "数据：0x%02X", v);
    std::snprintf(t[1], sizeof t[1], "%02X", v);
    sets[v] = run->InternTexts({t[0], t[1]});
  }
  const uint32_t ack = run->InternTexts({"ACK", "A"});
  std::mt19937 rng(7);
  const uint8_t seq[] = {0x50, 0x00, 0x10, 0x7F};
  size_t planted = 0;
  for (uint32_t k = 0; k < kAnnotations; ++k) {
    if (acks && (k & 1)) {
      run->Add(10 * uint64_t(k), 10 * uint64_t(k) + 8, 1, 0, ack);
      continue;
    }
    uint8_t v = uint8_t(rng());
    if (k >= kAnnotations - 100 && planted < 4) v = seq[planted++];
    else if (v == 0x50) v = 0x51;  // no other occurrence
    run->Add(10 * uint64_t(k), 10 * uint64_t(k) + 8, 0, 0, sets[v], v);
  }
  run->Finish();
  return run;
}

void BM_QuerySequence(benchmark::State& state) {
  static const std::shared_ptr<zv::AnnotationRun> runs[2] = {MillionRun(false), MillionRun(true)};
  const zv::AnnotationRun* run[] = {runs[state.range(0)].get()};
  const zv::Query q = zv::Query::ParseSearch("0x50 0x00 0x10 0x7F");
  size_t found = 0;
  for (auto _ : state) {
    found = zv::FindMatches(q, run, 20).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["annotations"] = double(run[0]->TotalCount());
  state.counters["found"] = double(found);
}
BENCHMARK(BM_QuerySequence)->Name("Query/sequence_1M")->Arg(0)->Arg(1)->ArgName("acks")->Unit(benchmark::kMillisecond);

// The search box's way: the table's lines first (built once, as the table
// is), then the matches with their lines.
void BM_QueryTable(benchmark::State& state) {
  static const std::shared_ptr<zv::AnnotationRun> run = MillionRun(true);
  static const zv::AnnotationTable table = [] {
    zv::AnnotationStore store;
    store.SetRun(store.Add(), run, store.Generation());
    zv::AnnotationTable t;
    t.Build(store);
    return t;
  }();
  const char* const kQueries[] = {"0x50 0x00 0x10 0x7F", "text~\"0x7F\" && t>5ms", "class:ack && sample>=9000000"};
  const zv::Query q = zv::Query::ParseSearch(kQueries[state.range(0)]);
  size_t found = 0;
  for (auto _ : state) {
    const zv::TableMatches m(table, q, 20);
    found = m.Count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["lines"] = double(table.Size());
  state.counters["found"] = double(found);
}
// query=0: the sequence; 1: a text and a time; 2: a class and a sample.
BENCHMARK(BM_QueryTable)
    ->Name("Query/table_1M")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("query")
    ->Unit(benchmark::kMillisecond);

}  // namespace
