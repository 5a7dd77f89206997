// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one JSON string of the command line's --json outputs.
#include <string>
#include <string_view>

namespace zv::cli {

// t as a JSON string, quotes included: '"' and '\' escaped, \n \r \t by
// name, other control characters, DEL and C1 controls as \u00XX;
// well-formed UTF-8 passes through, any other byte becomes \ufffd.
std::string JsonString(std::string_view t);

}  // namespace zv::cli
