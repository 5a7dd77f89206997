// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/json.h"

#include <cstdio>

#include "model/errors.h"

namespace zv::cli {

std::string JsonString(std::string_view t) {
  std::string s = "\"";
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // Well-formed UTF-8 as it is, C1 controls escaped, any other byte
      // (a file's name in another encoding) as U+FFFD: the line stays JSON.
      const size_t n = Utf8Length(t, i);
      if (n == 0) {
        s += "\\ufffd";
      } else if (n == 2 && u == 0xC2 && static_cast<unsigned char>(t[i + 1]) < 0xA0) {
        char b[8];
        std::snprintf(b, sizeof b, "\\u%04x", unsigned(static_cast<unsigned char>(t[i + 1])));
        s += b;
        ++i;
      } else {
        s.append(t.substr(i, n));
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", u);
          s += b;
        } else {
          s += c;
        }
    }
  }
  return s + "\"";
}

}  // namespace zv::cli
