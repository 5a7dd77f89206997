// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// Where the library's messages go: the handler the program installed, or
// stderr when there is none.
#include <string>

namespace zorvane {

void ShowMessage(const std::string& text);
// printf-style convenience for the library's fixed message formats.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorvane
