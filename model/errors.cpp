// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/errors.h"

#include <cctype>
#include <limits>

namespace zv {

namespace {
[[noreturn]] void Invalid(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}
}  // namespace

namespace {

// The unsigned parameter keeps both table indexes within 0..15; a negative char would shift to a
// negative index. 0x9B gives "\x9b".
void AppendHex(std::string& out, unsigned char u) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[u >> 4];
  out += kHex[u & 15];
}

// One byte below 0x80 as OneLine writes it.
void AppendAscii(std::string& out, char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // A backslash passes unchanged, so the escaped text cannot be turned back without ambiguity.
  if (u >= 0x20 && u != 0x7F) out += c;
  else if (c == '\n') out += "\\n";
  else if (c == '\r') out += "\\r";
  else if (c == '\t') out += "\\t";
  else AppendHex(out, u);
}

}  // namespace

// The caller must pass i < s.size(), because s[i] is read before the size is checked.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  if (b(i) < 0x80) return 1;
  const unsigned char u = b(i);
  size_t n = u >= 0xC2 && u <= 0xDF ? 2 : u >= 0xE0 && u <= 0xEF ? 3 : u >= 0xF0 && u <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char v = b(i + 1);
  // The second byte settles what the lead byte cannot: E0 80 80 is overlong, ED A0 80 would be the
  // surrogate U+D800, and F4 90 80 80 would be U+110000.
  if ((u == 0xE0 && v < 0xA0) || (u == 0xED && v > 0x9F) || (u == 0xF0 && v < 0x90) || (u == 0xF4 && v > 0x8F)) {
    return 0;
  }
  return n;
}

std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Bytes from 0x80 up are copied without a check, so malformed UTF-8 stays malformed here;
    // VisibleText is the one that escapes it.
    if (static_cast<unsigned char>(c) >= 0x80) out += c;
    else AppendAscii(out, c);
  }
  return out;
}

std::string VisibleText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    if (u < 0x80) {
      AppendAscii(out, text[i++]);
      continue;
    }
    const size_t n = Utf8Length(text, i);
    const bool c1 = n == 2 && u == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;  // U+0080..U+009F
    if (n == 0 || c1) {
      AppendHex(out, u);
      // Advancing by one byte lets a good character right after a broken lead byte survive: E4 41
      // becomes "\xe4A". For the C1 pair C2 85, the next pass meets 85 alone, gets length 0 and
      // writes "\x85".
      ++i;
      continue;
    }
    out.append(text, i, n);
    i += n;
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
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it, such as "-", "$" or "0x", is refused.
  if (i == n) Invalid(text);
  uint64_t v = 0;
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int d;
    if (std::isdigit(c)) d = c - '0';
    else if (base == 16 && std::isxdigit(c)) d = std::tolower(c) - 'a' + 10;
    else Invalid(text);
    // Tested before multiplying, so v never exceeds the int64_t maximum and the negation at the
    // end cannot overflow. In decimal, 922337203685477580 may still take a 7, but not an 8.
    if (v > (uint64_t(std::numeric_limits<int64_t>::max()) - uint64_t(d)) / uint64_t(base)) Invalid(text);
    v = v * base + d;
  }
  return negative ? -int64_t(v) : int64_t(v);
}

int32_t StrToInt(const std::string& text) {
  int64_t v = StrToInt64(text);
  // Checked before narrowing, so "$FFFFFFFF" (4294967295) throws instead of wrapping to -1.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw ConversionError("'" + text + "' is not a valid integer value");
  }
  return int32_t(v);
}

}  // namespace zv
