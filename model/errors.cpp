/*
 * Parses whole numbers strictly and escapes text so it stays on one line. StrToInt range-checks
 * what StrToInt64 returns, and both quote the whole input, blanks included, when they throw.
 */
#include "model/errors.h"

#include <cctype>
#include <limits>

namespace zv {

namespace {
[[noreturn]] void Invalid(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}
}  // namespace

std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // As a signed char, UTF-8 bytes from 0x80 up would be negative and be escaped like control
    // characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

int64_t StrToInt64(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  if (i == n) Invalid(text);
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // The sign is read before the prefix, so "-$10" gives -16.
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it, such as "-" or "0x", is refused here.
  if (i == n) Invalid(text);
  uint64_t v = 0;
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int d;
    if (std::isdigit(c)) d = c - '0';
    else if (base == 16 && std::isxdigit(c)) d = std::tolower(c) - 'a' + 10;
    else Invalid(text);
    // Tested before multiplying, so v cannot wrap. For 9223372036854775808 the last digit gives
    // the limit 922337203685477579, one below v, so it is refused, even after a minus sign; the
    // negation at the end therefore cannot overflow.
    if (v > (uint64_t(std::numeric_limits<int64_t>::max()) - uint64_t(d)) / uint64_t(base)) Invalid(text);
    v = v * base + d;
  }
  return negative ? -int64_t(v) : int64_t(v);
}

int32_t StrToInt(const std::string& text) {
  int64_t v = StrToInt64(text);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw ConversionError("'" + text + "' is not a valid integer value");
  }
  return int32_t(v);
}

}  // namespace zv
