// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotation_density.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv {
namespace {

// Over 1000 samples in 10 columns: data at 5..15 and 120 (columns 0, 1),
// a framing error in the data row at 450 (column 4), a row of warnings
// (error classes only) at 905 (column 9), a hidden row at 700.
TEST(AnnotationDensity, CountsPerColumnWithErrorsAndHiddenRowsLeftOut) {
  auto run = std::make_shared<AnnotationRun>("uart", "RS232");
  const uint16_t data = run->AddClass("data", "数据");
  const uint16_t frame = run->AddClass("frame", "帧错误", true);
  const uint16_t warn = run->AddClass("warning", "警告", true);
  const uint16_t rowData = run->AddRow("data", "数据", {data, frame});
  const uint16_t rowWarn = run->AddRow("warnings", "警告", {warn});
  const uint16_t rowHidden = run->AddRow("bits", "位", {data});
  run->Add(5, 15, data, rowData, {"A"});
  run->Add(120, 130, data, rowData, {"B"});
  run->Add(450, 460, frame, rowData, {"帧错误"});
  run->Add(905, 906, warn, rowWarn, {"!"});
  run->Add(700, 710, data, rowHidden, {"0"});
  run->Finish();
  AnnotationStore store;
  const AnnotationStore::RunId id = store.Add(run);
  store.SetRowHidden(id, rowHidden, true);
  std::vector<uint32_t> count;
  std::vector<uint8_t> error;
  AnnotationDensity(store, 1000, 10, count, error);
  EXPECT_EQ(count, (std::vector<uint32_t>{1, 1, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(error, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  AnnotationDensity(AnnotationStore(), 1000, 10, count, error);
  EXPECT_EQ(count, std::vector<uint32_t>(10, 0));
}

}  // namespace
}  // namespace zv
