// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frequency_panel.h"

#include <gtest/gtest.h>

#include "common/capture_edit.h"
#include "model/errors.h"

namespace zv {
namespace {

TEST(ReadPeriodAndCursors, PeriodFromTheItemAndCursorsFromTheDrawnLines) {
  MainForm f;
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 123.9);
  f.PlotLogic.SetMarker(PlotModel::kCursor2Line, 4567);
  const std::pair<const char*, uint32_t> periods[] = {
      {"10ns", 10}, {"500ns", 500}, {"1us", 1000}, {"200us", 200000}, {"10ms", 10000000}};
  for (const auto& [item, ns] : periods) {
    f.TbCmbFre.ItemIndex =
        int(std::find(f.TbCmbFre.Items.begin(), f.TbCmbFre.Items.end(), item) - f.TbCmbFre.Items.begin());
    ASSERT_EQ(f.TbCmbFre.Text(), item);
    ReadPeriodAndCursors(f);
    EXPECT_EQ(CaptureRate(f).Ns(), ns) << item;
  }
  EXPECT_EQ(f.View.Cursor1Pos, 123u);
  EXPECT_EQ(f.View.Cursor2Pos, 4567u);
}

TEST(ReadPeriodAndCursors, ExternalClockFailsWithTheConversionErrorAndKeepsValues) {
  MainForm f;
  f.View.Cursor1Pos = 7;
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 99);
  f.TbCmbFre.ItemIndex = 19;  // "外部上升沿": 10 bytes in code page 936, the last two are the "unit"
  try {
    ReadPeriodAndCursors(f);
    ADD_FAILURE();
  } catch (const ConversionError& e) { EXPECT_EQ(std::string(e.what()), "'外部上升' is not a valid integer value"); }
  EXPECT_EQ(f.View.Cursor1Pos, 7u);
}

TEST(UpdateFrequencyPanel, MeasuresTheChosenChannelOrSaysOff) {
  MainForm f;
  f.TbCmbFre.ItemIndex = 0;  // 10ns
  f.St.AddrEnd = 1023;
  // Channel 3: 10 MHz square wave at 10 ns. Channel 1 stays low.
  for (uint32_t k = 0; k <= 1023; ++k) test::Samples(f.St)[k] = (k % 10) >= 5 ? 0x0004 : 0;
  test::Samples(f.St)[1024] = 0x0004;  // beyond the capture
  f.CmbFreqChn.ItemIndex = 3;
  UpdateFrequencyPanel(f);
  EXPECT_EQ(f.StbInf.Panel[4], "03.Channel频率：10MHz");
  EXPECT_EQ(CaptureRate(f).Ns(), 10u);
  // Measuring reads the period only: the cursor snapshot stays as it was.
  f.View.Cursor1Pos = 5;
  f.PlotLogic.SetMarker(PlotModel::kCursor1Line, 99);
  UpdateFrequencyPanel(f);
  EXPECT_EQ(f.View.Cursor1Pos, 5u);
  f.CmbFreqChn.ItemIndex = 1;
  UpdateFrequencyPanel(f);
  EXPECT_EQ(f.StbInf.Panel[4], "01.Channel频率：0Hz");
  f.CmbFreqChn.ItemIndex = 0;
  UpdateFrequencyPanel(f);
  EXPECT_EQ(f.StbInf.Panel[4], "频率测量禁止");
  f.CmbFreqChn.ItemIndex = 3;
  for (int ext : {19, 20}) {
    f.TbCmbFre.ItemIndex = ext;
    f.StbInf.Panel[4] = "x";
    UpdateFrequencyPanel(f);  // never reads the period of an external clock
    EXPECT_EQ(f.StbInf.Panel[4], "频率测量禁止");
  }
}

}  // namespace
}  // namespace zv
