// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/number_box.h"

#include <gtest/gtest.h>

#include "tests/common/scripted_prompter.h"

namespace zv {
namespace {

// Feeds single keys to the number box filter and checks three results for each: whether the key
// goes into the box, how often the Enter action ran, and which messages appeared. The action is a
// plain function, so it counts in this global, which is set back before each key.
int entered = 0;
void Enter(MainForm&) { ++entered; }

TEST(NumberBox, DigitsPointAndBackspaceGoInEnterRunsItsActionOthersAreRefused) {
  ScriptedPrompter p;
  MainForm f;
  f.Prompt = &p;
  struct Case {
    char32_t key;
    bool taken;
    int enters;
    bool message;
  };
  const Case cases[] = {{U'0', true, 0, false},  {U'9', true, 0, false},   {U'.', true, 0, false},
                        {U'\b', true, 0, false}, {U'\r', false, 1, false}, {U'\n', false, 1, false},
                        {U'a', false, 0, true},  {U'-', false, 0, true},   {U'中', false, 0, true},
                        {U' ', false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(uint32_t(c.key));
    entered = 0;
    p.Clear();
    EXPECT_EQ(NumberBoxKeyAccepted(c.key, f, Enter), c.taken);
    EXPECT_EQ(entered, c.enters);
    // Enter is not taken either, but it must stay silent.
    EXPECT_EQ(p.Messages, c.message ? std::vector<std::string>{"请输入数字"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace zv
