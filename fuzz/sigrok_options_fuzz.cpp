// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: decoder stack texts, option values and channel maps against
// sigrok's decoders. The first line is the stack ("uart:rx=1:baudrate=x"),
// the next sixteen lines channel names, the rest sample words. Any text must
// end in a SetupError or a run; a run of a few decoders must end Done or
// Failed with a message naming a decoder of the stack.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "decoders/sigrok/engine.h"
#include "fuzz/fuzz_input.h"

// Python keeps its interpreter's allocations for the life of the process.
// GLib is built without frame pointers: the fast unwinder stops in it, and
// what Python allocates through it would lose its Python frames.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

using namespace zv::sigrok;

const std::set<std::string> kRun{"uart", "i2c", "spi", "spiflash", "eeprom24xx", "modbus", "onewire_link", "can"};

std::string Line(const uint8_t*& p, const uint8_t* end) {
  const uint8_t* eol = std::find(p, end, uint8_t('\n'));
  std::string s(p, eol);
  p = eol == end ? end : eol + 1;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine& engine = Engine::Shared();
  const Catalogue& cat = engine.Decoders();
  zv::fuzz::Require(cat.Error.empty());
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  const std::string spec = Line(p, end);
  std::vector<std::string> names;
  for (int i = 0; i < 16 && p < end; ++i) names.push_back(Line(p, end));
  RunRequest req;
  try {
    req.Stack = ResolveStackSpec(cat, ParseStackSpec(spec), names);
    CheckStack(cat, req.Stack);
  } catch (const SetupError& e) {
    zv::fuzz::Require(e.what()[0] != '\0');
    return 0;
  }
  for (const DecoderSetup& d : req.Stack) {
    if (!kRun.count(d.Id)) return 0;
  }
  std::vector<uint16_t> words;
  for (; p + 1 < end && words.size() < 4096; p += 2) words.push_back(uint16_t(p[0] | p[1] << 8));
  req.Samples = std::make_shared<const zv::SampleStore>(zv::SampleStore::Flat(std::move(words)));
  req.SampleRateHz = size % 3 == 0 ? 0 : 1000000;
  req.ChunkSamples = 1 + size % 1000;
  const RunResult r = engine.Start(req).get();
  if (r.State == RunResult::Status::Failed) {
    bool named = false;
    for (const DecoderSetup& d : req.Stack) named = named || r.Error.rfind(d.Id + ":", 0) == 0;
    zv::fuzz::Require(named);
  } else {
    zv::fuzz::Require(r.State == RunResult::Status::Done && r.Outputs.size() == req.Stack.size());
    for (size_t level = 0; level < r.Outputs.size(); ++level) {
      const DecoderInfo& d = *cat.Find(req.Stack[level].Id);
      const size_t rows = DisplayRows(d).size();
      for (const Annotation& a : r.Outputs[level].Annotations) {
        zv::fuzz::Require(a.Class >= 0 && size_t(a.Class) < d.Classes.size() && a.Row >= 0 && size_t(a.Row) < rows);
      }
    }
  }
  return 0;
}
