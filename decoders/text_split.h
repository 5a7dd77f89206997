// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fields of a decoder spec or option list: the text cut at every
// separator, empty fields kept ("a::b" is "a", "", "b").
#include <string>
#include <vector>

namespace zv {

inline std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> v;
  size_t pos = 0;
  while (true) {
    const size_t at = s.find(sep, pos);
    v.push_back(s.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) return v;
    pos = at + 1;
  }
}

}  // namespace zv
