// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The glitch entries of the menu "测试" (the check itself: model/glitch.h).
#include "model/glitch.h"
#include "model/main_form.h"

namespace zv {

// Menu "测试" -> "毛刺检测": counts and reports, samples unchanged.
void MenuCheckClick(MainForm& f);
// Menu "测试" -> "数字滤波": filters, reports, redraws.
void MenuFilterClick(MainForm& f);

inline constexpr const char* kTextFilterDone = "数字滤波完成";

}  // namespace zv
