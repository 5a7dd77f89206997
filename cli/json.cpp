/*
 * Builds the quoted string byte by byte, escaping as it goes.
 */
#include "cli/json.h"

#include <cstdio>

namespace zv::cli {

std::string JsonString(std::string_view t) {
  std::string s = "\"";
  for (char c : t) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character below.
    const auto u = static_cast<unsigned char>(c);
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
