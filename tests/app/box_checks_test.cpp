// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/box_checks.h"

#include <gtest/gtest.h>

#include "model/errors.h"
#include "tests/common/scripted_prompter.h"

namespace zv {
namespace {

// Drives the exit checks and the key filter of the depth and trigger boxes on a bare MainForm,
// with no analyser involved: messages land in the scripted prompter, redraw requests in a counter.
// The two texts match the positions a fresh form starts with, 512K as last address 524287 and 8K
// as trigger 8192, which some tests rely on without setting them.
struct Boxes : ::testing::Test {
  Boxes() {
    f.Prompt = &p;
    f.PostPlotRedraw = [this] { ++redraws; };
    f.EdtAddrEnd.Text = "512";
    f.EdtTrigPst.Text = "8";
  }
  MainForm f;
  ScriptedPrompter p;
  int redraws = 0;
};

// One visit to the depth box: both texts going in and the state expected on leaving. addrEnd is
// the last sample index, depth * 1024 - 1, so "64" gives 65535; a refused depth leaves the 524287
// set before each case.
struct DepthCase {
  const char* depth;
  const char* trig;
  uint32_t addrEnd;
  const char* message;  // nullptr: none
  FocusTarget focus;
  int redraws;
};

TEST_F(Boxes, DepthExitChecksInOrder) {
  const DepthCase cases[] = {
      {"600", "8", 524287, "错误，存储深度大于512k", FocusTarget::EdtAddrEnd, 0},
      {"0", "8", 524287, "错误，存储深度不能为0", FocusTarget::EdtAddrEnd, 0},
      {"", "8", 524287, "错误，存储深度为空", FocusTarget::EdtAddrEnd, 0},
      {"1", "0", 1023, nullptr, FocusTarget::None, 1},
      {"512", "8", 524287, nullptr, FocusTarget::None, 1},
      // Depth lowered under the trigger: the depth stays in force, the trigger box is asked for.
      {"64", "100", 65535, "错误，触发位置大于存储深度", FocusTarget::EdtTrigPst, 0},
      {"64", "64", 65535, "错误，触发位置大于存储深度", FocusTarget::EdtTrigPst, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.depth) + " / " + c.trig);
    // Reset for each case, as an accepted depth or a focus request would otherwise carry over into
    // the next one.
    f.St.AddrEnd = 524287;
    f.St.TrigPst = 100 * 1024;
    f.FocusRequest = FocusTarget::None;
    f.EdtAddrEnd.Text = c.depth;
    f.EdtTrigPst.Text = c.trig;
    p.Clear();
    redraws = 0;
    EdtAddrEndExit(f);
    EXPECT_EQ(f.St.AddrEnd, c.addrEnd);
    EXPECT_EQ(p.Messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(f.FocusRequest, c.focus);
    EXPECT_EQ(redraws, c.redraws);
    EXPECT_EQ(f.St.TrigPst, 100u * 1024) << "the depth box never sets the trigger position";
  }
}

TEST_F(Boxes, TriggerMustStayBelowTheDepthInForce) {
  f.St.AddrEnd = 524287;
  // 512 * 1024 = 524288 is one past the last address 524287 and is refused, leaving the fresh
  // form's 8192; 511 * 1024 = 523264 still fits.
  f.EdtTrigPst.Text = "512";
  EdtTrigPstExit(f);
  EXPECT_EQ(f.St.TrigPst, 8192u);
  EXPECT_EQ(f.FocusRequest, FocusTarget::EdtTrigPst);
  EXPECT_EQ(p.Messages, std::vector<std::string>{"错误，触发位置大于存储深度"});
  f.FocusRequest = FocusTarget::None;
  f.EdtTrigPst.Text = "511";
  EdtTrigPstExit(f);
  EXPECT_EQ(f.St.TrigPst, 511u * 1024);
  EXPECT_EQ(f.FocusRequest, FocusTarget::None);
  EXPECT_EQ(redraws, 1);
  f.EdtTrigPst.Text = "";
  EdtTrigPstExit(f);
  EXPECT_EQ(p.Messages.back(), "错误，触发位置为空");
  EXPECT_EQ(f.FocusRequest, FocusTarget::EdtTrigPst);
  EXPECT_EQ(f.St.TrigPst, 511u * 1024);
}

TEST_F(Boxes, TextThatIsNoWholeNumberRaisesTheConversionErrorAndChangesNothing) {
  for (const char* bad : {"1.5", "..", "-1"}) {
    f.EdtAddrEnd.Text = bad;
    f.EdtTrigPst.Text = bad;
    try {
      EdtAddrEndExit(f);
      ADD_FAILURE() << bad;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
    }
    EXPECT_THROW(EdtTrigPstExit(f), ConversionError);
  }
  // A valid depth while the trigger box holds no whole number: the depth is
  // not taken either (the redraw that would show it cannot follow).
  for (const char* bad : {"1.5", ""}) {
    f.EdtAddrEnd.Text = "64";
    f.EdtTrigPst.Text = bad;
    // An empty trigger text gets a message when its own box is left; here, read along with the
    // depth, it throws instead.
    EXPECT_THROW(EdtAddrEndExit(f), ConversionError) << bad;
  }
  EXPECT_EQ(f.St.AddrEnd, 524287u);
  EXPECT_EQ(f.St.TrigPst, 8192u);
  EXPECT_TRUE(p.Messages.empty());
  EXPECT_EQ(redraws, 0);
}

// The result tells whether the key may enter the box. Enter yields false as well, after running
// the exit check of the box named by the target.
TEST_F(Boxes, KeyFilterTakesDigitsDotBackspaceAndRunsTheCheckOnEnter) {
  for (char32_t k : {U'0', U'5', U'9', U'.', kKeyBackspace})
    EXPECT_TRUE(DepthBoxKeyAccepted(k, f, FocusTarget::EdtAddrEnd));
  EXPECT_TRUE(p.Messages.empty());
  for (char32_t k : {U'a', U'-', U' ', U'中', char32_t(0x16) /* Ctrl+V */})
    EXPECT_FALSE(DepthBoxKeyAccepted(k, f, FocusTarget::EdtTrigPst));
  EXPECT_EQ(p.Messages, std::vector<std::string>(5, "请输入数字"));
  p.Clear();
  f.EdtAddrEnd.Text = "0";
  EXPECT_FALSE(DepthBoxKeyAccepted(kKeyEnter, f, FocusTarget::EdtAddrEnd));
  EXPECT_EQ(p.Messages, std::vector<std::string>{"错误，存储深度不能为0"});
  // The refused "0" left the last address at 524287, so 3 * 1024 = 3072 passes.
  f.EdtTrigPst.Text = "3";
  EXPECT_FALSE(DepthBoxKeyAccepted(kKeyEnter, f, FocusTarget::EdtTrigPst));
  EXPECT_EQ(f.St.TrigPst, 3u * 1024);
}

}  // namespace
}  // namespace zv
