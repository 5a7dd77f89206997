// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main-window model with a scripted prompter and a counter of posted
// redraw messages, for the view routines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/capture_edit.h"
#include "model/main_form.h"
#include "tests/common/scripted_prompter.h"

namespace zv::test {

class ViewTest : public ::testing::Test {
 protected:
  ViewTest() {
    f.Prompt = &prompt;
    f.PostPlotRedraw = [this] { ++redrawsPosted; };
    f.PlotTop = 40;
    f.PlotHeight = 600;
  }

  // Sets bit `channel - 1` of samples [from, to).
  void SetLevel(int channel, uint32_t from, uint32_t to, bool high) {
    for (uint32_t s = from; s < to; ++s) {
      uint16_t bit = uint16_t(1u << (channel - 1));
      test::Samples(f.St)[s] = uint16_t(high ? test::Samples(f.St)[s] | bit : test::Samples(f.St)[s] & ~bit);
    }
  }
  void ShowOnly(std::initializer_list<int> channels) {
    f.St.Channels.ChnValid.fill(0);
    for (int c : channels) f.St.Channels.ChnValid[c - 1] = 1;
  }
  // Puts channels (1-based) into bus group g named name; they are not shown on their own.
  void MakeBus(int g, std::initializer_list<int> channels, const std::string& name = "Bus") {
    for (int c : channels) {
      f.St.Channels.ChnGrp[c - 1] = uint8_t(g);
      f.St.Channels.ChnValid[c - 1] = 0;
    }
    f.St.Channels.GrpChnCount[g - 1] = uint8_t(channels.size());
    f.St.Channels.GrpName[g - 1] = name;
  }
  void SetWindow(double min, double span) { f.PlotLogic.XAxis.SetMinSpan(min, span); }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < f.PlotLogic.AnnotationCount(); ++i) out.push_back(f.PlotLogic.Annotation(i).Text);
    return out;
  }
  // The points a plot channel's line joins (a channel row's line is drawn
  // from the samples and stores none).
  std::vector<PlotPoint> Points(int plotChannel) const { return f.PlotLogic.Channel[plotChannel].LinePoints(); }

  ScriptedPrompter prompt;
  MainForm f;
  int redrawsPosted = 0;
};

// Matches one plot point exactly.
inline auto Pt(double x, double y) {
  return ::testing::AllOf(::testing::Field("x", &PlotPoint::x, x), ::testing::Field("y", &PlotPoint::y, y));
}

}  // namespace zv::test
