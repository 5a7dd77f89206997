// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The key filter of the number boxes (depth, trigger position, go-to
// position, baud rate): what a typed character does in any of them.
#include "model/main_form.h"

namespace zv {

inline constexpr char32_t kKeyBackspace = U'\b';
inline constexpr char32_t kKeyEnter = U'\r';
inline constexpr const char* kTextEnterNumber = "请输入数字";

// What a character typed into a number box is: digits, "." and backspace are
// typed, "\r" and "\n" are Enter, any other character is refused.
enum class NumberKey { Typed, Enter, Refused };
NumberKey NumberBoxKey(char32_t key);

// A character typed in a number box: digits, "." and backspace go into the
// text (true); Enter ("\r" or "\n") runs enter(f) and is not taken into the
// text; any other character is dropped with "请输入数字". Enter and dropped
// characters give false.
bool NumberBoxKeyAccepted(char32_t key, MainForm& f, void (*enter)(MainForm&));

}  // namespace zv
