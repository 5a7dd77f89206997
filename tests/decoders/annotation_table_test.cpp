// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoded-data table over a store and the pane's row layout: time order
// across runs, filters, the search (hex byte or text, round the end), the
// exports' quoting, and boxes against merged marks.
#include <gtest/gtest.h>

#include "decoders/annotation_layout.h"
#include "decoders/annotation_table.h"

namespace zv {
namespace {

std::shared_ptr<AnnotationRun> TwoRows(const char* name,
                                       std::initializer_list<std::tuple<uint32_t, const char*, int>> items) {
  auto run = std::make_shared<AnnotationRun>(name, name);
  run->AddClass("c", "C");
  run->AddRow("a", std::string(name) + ": A", {0});
  run->AddRow("b", std::string(name) + ": B", {0});
  uint16_t row = 0;
  for (auto [first, text, byte] : items) {
    run->Add(first, first + 5, 0, row, {text}, byte < 0 ? std::nullopt : std::optional<uint8_t>(uint8_t(byte)));
    row ^= 1;
  }
  run->Finish();
  return run;
}

TEST(AnnotationTable, MergesRunsInTimeOrderFiltersAndSearchesRoundTheEnd) {
  AnnotationStore store;
  const auto x = store.Add(TwoRows("X", {{10, "Data = 0x5A", 0x5A}, {30, "Ack", -1}}), "X (1)");
  store.Add(TwoRows("Y", {{20, "say \"hi\", ok", 'Z'}, {40, "line\nbreak", -1}}));
  store.Add();  // not decoded yet: no lines
  AnnotationTable t;
  t.Build(store);
  ASSERT_EQ(t.Size(), 4u);
  std::vector<std::string> samples;
  for (size_t i = 0; i < t.Size(); ++i) samples.push_back(t.Cell(i, AnnotationTable::kSample, 20));
  EXPECT_EQ(samples, (std::vector<std::string>{"10", "20", "30", "40"}));
  EXPECT_EQ(t.Cell(0, AnnotationTable::kTime, 20), "200ns");
  EXPECT_EQ(t.Cell(0, AnnotationTable::kTime, 0), "");  // external clock
  EXPECT_EQ(t.Cell(0, AnnotationTable::kDecoder, 20), "X (1)");
  EXPECT_EQ(t.Cell(1, AnnotationTable::kDecoder, 20), "Y");
  EXPECT_EQ(t.Cell(1, AnnotationTable::kRow, 20), "Y: A");
  EXPECT_EQ(t.Cell(1, AnnotationTable::kAscii, 20), "Z");
  EXPECT_EQ(t.Cell(2, AnnotationTable::kHex, 20), "");

  struct Case {
    const char* q;
    long from;
    bool forward;
    long found;
  } cases[] = {
      {"0x5a", -1, true, 0}, {"0X5A", 0, true, 1},  // 'Z' is 0x5A too
      {"0x5A", 1, true, 0},                         // round the end
      {"0x5A", 0, false, 1}, {"ACK", -1, true, 2},
      {"hi\"", -1, true, 1}, {"0x5", -1, true, -1},  // no byte 0x05, no such text
      {"", -1, true, -1},    {"break", 3, false, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Find(c.q, c.from, c.forward), c.found) << c.q;
  EXPECT_EQ(HexByteQuery("0x5A"), 0x5A);
  EXPECT_EQ(HexByteQuery("0x7"), 0x07);
  EXPECT_EQ(HexByteQuery("0x123"), std::nullopt);
  EXPECT_EQ(HexByteQuery("5A"), std::nullopt);
  EXPECT_EQ(HexByteQuery("0xG1"), std::nullopt);

  t.SetFilter(x, 1);
  ASSERT_EQ(t.Size(), 1u);
  EXPECT_EQ(t.Cell(0, AnnotationTable::kText, 20), "Ack");
  store.Remove(x);
  t.Build(store);  // the filtered run is gone: everything again
  EXPECT_EQ(t.Size(), 2u);

  // The exports: the columns, then the end sample and start and end in
  // seconds from the time origin.
  EXPECT_EQ(t.Csv(20),
            "\xEF\xBB\xBF"
            "时间,采样,解码器,行,文本,十六进制,ASCII,结束采样,开始(秒),结束(秒)\r\n"
            "400ns,20,Y,Y: A,\"say \"\"hi\"\", ok\",5A,Z,25,0.0000004,0.0000005\r\n"
            "800ns,40,Y,Y: B,\"line\nbreak\",,,45,0.0000008,0.0000009\r\n");
  t.SetTimeOrigin(30);
  EXPECT_EQ(t.Text(20),
            "时间\t采样\t解码器\t行\t文本\t十六进制\tASCII\t结束采样\t开始(秒)\t结束(秒)\n"
            "-200ns\t20\tY\tY: A\tsay \"hi\", ok\t5A\tZ\t25\t-0.0000002\t-0.0000001\n"
            "200ns\t40\tY\tY: B\tline\\nbreak\t\t\t45\t0.0000002\t0.0000003\n");
  EXPECT_EQ(t.LineText(0, 20), "-200ns\t20\tY\tY: A\tsay \"hi\", ok\t5A\tZ\t25\t-0.0000002\t-0.0000001");
  // Any period, exact; none on the external clock.
  EXPECT_NE(t.Csv(SampleRate::OfHz(12000000)).find("\r\n-833.333ns,20,"), std::string::npos);
  EXPECT_NE(t.Text(SampleRate::OfHz(12000000)).find("\t-0.000000833333\t-0.000000416667\n"), std::string::npos);
  EXPECT_NE(t.Text(0).find("\t25\t\t\n"), std::string::npos);
}

TEST(RowLayout, WideItemsAreBoxesNarrowOrCrowdedOnesOneMark) {
  AnnotationRun run("t", "T");
  run.AddClass("c", "C");
  run.AddRow("r", "R", {0});
  run.Add(0, 99, 0, 0, {"a"});
  run.Add(100, 199, 0, 0, {"b"});  // back to back with the first
  for (uint32_t k = 0; k < 50; ++k) run.Add(300 + k, 300 + k, 0, 0, {"n"});
  run.Finish();
  RowLayout l;
  // 10 samples per pixel over 0..999.
  const std::vector<PaneItem> items = l.LayOut(run, 0, 0, 1000, 100);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].Mark);
  EXPECT_EQ(items[0].X0, 0);
  EXPECT_EQ(items[0].X1, 9);
  EXPECT_FALSE(items[1].Mark);
  EXPECT_EQ(items[1].X0, 10);
  EXPECT_EQ(items[1].X1, 19);
  EXPECT_TRUE(items[2].Mark);
  EXPECT_EQ(items[2].X0, 30);
  EXPECT_EQ(items[2].X1, 34);
  EXPECT_EQ(items[2].Count, 50u);
  // Scrolled: a box cut by the left edge starts at pixel 0.
  const std::vector<PaneItem> scrolled = l.LayOut(run, 0, 150, 1000, 100);
  ASSERT_FALSE(scrolled.empty());
  EXPECT_EQ(scrolled[0].Index, 1u);
  EXPECT_EQ(scrolled[0].X0, 0);
  EXPECT_EQ(AnnotationAtPixel(run, 0, 0, 1000, 100, 15), 1);
  EXPECT_EQ(AnnotationAtPixel(run, 0, 0, 1000, 100, 60), -1);
  EXPECT_EQ(AnnotationAtPixel(run, 0, 0, 1000, 100, 32), 27);  // sample 325's item, nearest the centre
}

}  // namespace
}  // namespace zv
