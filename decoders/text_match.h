// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text tests of the table's search and the query: ASCII letters without
// their case (any other byte, UTF-8 included, as it is).
#include <string_view>

namespace zv {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether text holds `lowered` (already lower case) ignoring ASCII case.
inline bool ContainsNoCase(std::string_view text, std::string_view lowered) {
  if (lowered.size() > text.size()) return false;
  for (size_t i = 0; i + lowered.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < lowered.size() && AsciiLower(text[i + k]) == lowered[k]) ++k;
    if (k == lowered.size()) return true;
  }
  return false;
}

}  // namespace zv
