// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoded-data table's byte search over the built-in decoders and
// sigrok's on the same real captures: "0x48" finds the same bytes in both,
// the hex and ASCII columns are filled for sigrok's data annotations (their
// byte read from a text that is one hex byte), and a text holding the byte
// as "0x.." is found as such.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <map>
#include <sstream>

#include "cli/load.h"
#include "decoders/annotation_sources.h"
#include "decoders/annotation_table.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/to_annotations.h"

namespace zv {
namespace {

const std::string kCaptures = std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/";

struct Case {
  const char* File;
  const char* Spec;                       // sigrok's stack, our channel numbers
  std::optional<BuiltinDecoder> Builtin;  // the built-in decoder of the same bus
  const char* Query;
  const char* Hex;    // the hex column of every line found
  const char* Ascii;  // and its ASCII column
  SamplePos First;    // sigrok's first line found starts here (0: not checked)
};

BuiltinDecoder Uart() {
  BuiltinDecoder d;
  d.Uart = {0, 115200, UartParity::None, 8};
  return d;
}
BuiltinDecoder I2c() {
  BuiltinDecoder d;
  d.What = BuiltinDecoder::Kind::I2c;
  d.I2c = {0, 1};
  return d;
}

TEST(TableSearch, ByteQueriesFindBuiltinAndSigrokBytesAlike) {
  const Case cases[] = {
      {"uart_hello_world_8n1_115200/hello_world_8n1_115200.sr", "uart:rx=1:baudrate=115200", Uart(), "0x48", "48", "H",
       0},
      {"i2c_cat24c256_eeprom/glasgow-firmware-flash.sr", "i2c:scl=1:sda=2", I2c(), "0x40", "40", "@", 20494},  // a read
      {"spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr", "spi:cs=1:clk=2:mosi=3:miso=4", std::nullopt, "0X05",
       "05", ".", 149},
  };
  sigrok::Engine& engine = sigrok::Engine::Shared();
  const sigrok::Catalogue& cat = engine.Decoders();
  ASSERT_EQ(cat.Error, "");
  for (const Case& c : cases) {
    std::ostringstream notes;
    const LoadedCapture lc = cli::LoadCapture(kCaptures + c.File, 0, notes);
    const size_t n = size_t(lc.St->AddrEnd) + 1;
    const auto words = test::SharedWords(lc.St->Cap->Words(0, n));
    const auto stack = sigrok::ResolveStackSpec(cat, sigrok::ParseStackSpec(c.Spec), {});
    const sigrok::RunResult r = engine.Start({stack, words, lc.Rate().RoundedHz()}).get();
    ASSERT_EQ(r.State, sigrok::RunResult::Status::Done) << r.Error;
    AnnotationStore store;
    const auto srd = store.Add(sigrok::ToAnnotationRun(*cat.Find(stack[0].Id), r.Outputs[0]), c.Spec);
    std::optional<AnnotationStore::RunId> builtin;
    if (c.Builtin) builtin = store.Add(RunDecoder(*c.Builtin, words->FlatWords(), lc.Rate()), "builtin");
    AnnotationTable t;
    t.Build(store);

    // Every line the query finds, once round.
    std::map<AnnotationStore::RunId, size_t> found;
    std::optional<SamplePos> first;
    const long start = t.Find(c.Query, -1, true);
    ASSERT_GE(start, 0) << c.Spec;
    long i = start;
    do {
      ++found[t.RunIdOf(size_t(i))];
      if (t.RunIdOf(size_t(i)) == srd && !first) first = t.Ref(size_t(i)).First;
      EXPECT_EQ(t.Cell(size_t(i), AnnotationTable::kHex, lc.Rate()), c.Hex) << c.Spec << " line " << i;
      EXPECT_EQ(t.Cell(size_t(i), AnnotationTable::kAscii, lc.Rate()), c.Ascii) << c.Spec << " line " << i;
      i = t.Find(c.Query, i, true);
    } while (i != start && i >= 0);
    EXPECT_GT(found[srd], 0u) << c.Spec;
    if (c.First) { EXPECT_EQ(first, c.First) << c.Spec; }
    // The built-in decoder reads the same bytes off the same bus.
    if (builtin) { EXPECT_EQ(found[srd], found[*builtin]) << c.Spec; }
  }
}

TEST(TableSearch, AByteInATextIsFoundAsAWholeNumber) {
  AnnotationRun run("t", "T");
  run.AddClass("c", "C");
  run.AddRow("r", "R", {0});
  run.Add(0, 1, 0, 0, {"Address: 0x5A"});
  run.Add(2, 3, 0, 0, {"Address: 0x5A3"});
  run.Add(4, 5, 0, 0, {"5a"});
  run.Add(6, 7, 0, 0, {"Slave ID: 90"});
  run.Add(8, 9, 0, 0, {"0x5"});
  run.Finish();
  AnnotationStore store;
  store.Add(std::make_shared<AnnotationRun>(run));
  AnnotationTable t;
  t.Build(store);
  struct Q {
    const char* Query;
    std::vector<long> Lines;
  } queries[] = {{"0x5a", {0, 2}}, {"0x05", {4}}, {"0x5A3", {1}}, {"0x90", {}}};
  for (const Q& q : queries) {
    std::vector<long> lines;
    for (long i = t.Find(q.Query, -1, true); i >= 0 && (lines.empty() || i != lines.front());
         i = t.Find(q.Query, i, true))
      lines.push_back(i);
    EXPECT_EQ(lines, q.Lines) << q.Query;
  }
  // Only a text that is one byte gives the hex column.
  std::vector<std::string> hex;
  for (size_t i = 0; i < t.Size(); ++i) hex.push_back(t.Cell(i, AnnotationTable::kHex, 20));
  EXPECT_EQ(hex, (std::vector<std::string>{"", "", "5A", "", "05"}));
}

}  // namespace
}  // namespace zv
