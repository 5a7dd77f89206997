// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/json_value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zv {

// Turns JSON text into JsonValue trees and back. ParseJson runs a recursive-descent Reader whose
// methods share one view of the text and one byte position that only moves forward; syntax errors
// end in Fail, which throws with that position, so a caller gets a whole tree or an exception.
// Write walks a tree and appends to a single output string. Both directions use Utf8At, the reader
// to refuse malformed bytes and the writer to replace them. Find hands out a pointer into the
// object's own map, valid only while that member exists.
const JsonValue* JsonValue::Find(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  const auto it = obj_.find(key);
  return it == obj_.end() ? nullptr : &it->second;
}

namespace {

// The length of the well-formed UTF-8 character at s[i]; 0 for none.
size_t Utf8At(std::string_view s, size_t i) {
  // Past the end b gives 0, which is no continuation byte, so a character cut off by the end of
  // the text is refused without a length check of its own.
  const auto b = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = b(i);
  if (c < 0x80) return 1;
  auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
  // C0 and C1 could only start overlong forms of ASCII, and 80..BF are continuation bytes; neither
  // matches a branch, so they reach the final 0.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = b(i + 1);
    // E0 with a second byte under A0 is an overlong form of a code point below 0x800; ED with one
    // above 9F would encode a surrogate.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
    return cont(i + 1) && cont(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = b(i + 1);
    // F0 with a second byte under 90 is overlong, and F4 with one above 8F goes past U+10FFFF.
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
    return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  }
  return 0;
}

// Does not check cp: StringValue has refused lone surrogates by then, and a pair gives at most
// 0x10FFFF. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Holds a view of the text, not a copy, so the text must outlive the Reader. A value method starts
// with p_ on the first byte of its value and leaves it just behind the last; blanks are left to
// Document and the containers.
class Reader {
 public:
  Reader(std::string_view t, int maxDepth) : t_(t), maxDepth_(maxDepth) {}

  JsonValue Document() {
    Blank();
    JsonValue v = Value(0);
    Blank();
    if (p_ != t_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw JsonError("JSON: " + what + " at byte " + std::to_string(p_));
  }
  void Blank() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }
  bool Take(char c) {
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void Word(std::string_view w) {
    // Near the end substr gives a shorter piece, which then differs from w. What follows the word
    // is the caller's to check: in "truex" the x fails there.
    if (t_.substr(p_, w.size()) != w) Fail("unknown word");
    p_ += w.size();
  }

  JsonValue Value(int depth) {
    if (p_ >= t_.size()) Fail("missing value");
    switch (t_[p_]) {
      // Only containers count towards the depth. With maxDepth 32 the outermost is 1, so 32 nested
      // ones pass and the next fails, which also bounds the recursion.
      case '{': return ObjectValue(depth + 1);
      case '[': return ArrayValue(depth + 1);
      case '"': return JsonValue(StringValue());
      case 't': Word("true"); return JsonValue(true);
      case 'f': Word("false"); return JsonValue(false);
      case 'n': Word("null"); return JsonValue(nullptr);
      default: return NumberValue();
    }
  }

  JsonValue ObjectValue(int depth) {
    if (depth > maxDepth_) Fail("nesting too deep");
    ++p_;
    JsonValue::Object o;
    Blank();
    if (Take('}')) return JsonValue(std::move(o));
    while (true) {
      Blank();
      if (p_ >= t_.size() || t_[p_] != '"') Fail("expected a key");
      std::string key = StringValue();
      Blank();
      if (!Take(':')) Fail("expected ':'");
      Blank();
      JsonValue v = Value(depth);
      if (!o.emplace(std::move(key), std::move(v)).second) Fail("duplicate key");
      Blank();
      if (Take('}')) return JsonValue(std::move(o));
      if (!Take(',')) Fail("expected ',' or '}'");
    }
  }

  JsonValue ArrayValue(int depth) {
    if (depth > maxDepth_) Fail("nesting too deep");
    ++p_;
    JsonValue::Array a;
    Blank();
    if (Take(']')) return JsonValue(std::move(a));
    while (true) {
      Blank();
      // A comma must be followed by a value: in "[1,]" the ']' gets as far as NumberValue, which
      // fails with "bad number".
      a.push_back(Value(depth));
      Blank();
      if (Take(']')) return JsonValue(std::move(a));
      if (!Take(',')) Fail("expected ',' or ']'");
    }
  }

  uint32_t Hex4() {
    if (p_ + 4 > t_.size()) Fail("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = t_[p_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f') v |= uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= uint32_t(c - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return v;
  }

  std::string StringValue() {
    ++p_;  // the quote
    std::string s;
    while (true) {
      if (p_ >= t_.size()) Fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(t_[p_]);
      if (c == '"') {
        ++p_;
        return s;
      }
      if (c < 0x20) Fail("control character in a string");
      if (c != '\\') {
        const size_t n = Utf8At(t_, p_);
        if (n == 0) Fail("invalid UTF-8");
        s.append(t_.substr(p_, n));
        // Steps over the whole character, so its continuation bytes are not looked at as starts of
        // their own.
        p_ += n;
        continue;
      }
      ++p_;
      if (p_ >= t_.size()) Fail("unterminated string");
      const char e = t_[p_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          uint32_t cp = Hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (!(Take('\\') && Take('u'))) Fail("lone high surrogate");
            const uint32_t lo = Hex4();
            if (lo < 0xDC00 || lo > 0xDFFF) Fail("lone high surrogate");
            // Each half carries 10 bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          AppendUtf8(s, cp);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  JsonValue NumberValue() {
    const size_t start = p_;
    Take('-');
    // No digit may follow a leading zero: "01" reads as 0 and the caller then fails on the 1.
    if (Take('0')) {
    } else if (p_ < t_.size() && t_[p_] >= '1' && t_[p_] <= '9') {
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    } else {
      Fail("bad number");
    }
    bool whole = true;
    if (Take('.')) {
      whole = false;
      if (!(p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9')) Fail("bad number");
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    }
    if (Take('e') || Take('E')) {
      whole = false;
      if (!Take('+')) Take('-');
      if (!(p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9')) Fail("bad number");
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    }
    // strtoll and strtod need a terminated string, which a view into the text does not give.
    const std::string text(t_.substr(start, p_ - start));
    if (whole) {
      errno = 0;
      char* end = nullptr;
      const long long v = std::strtoll(text.c_str(), &end, 10);
      // A whole number beyond 64 bits sets errno and falls through to the double:
      // 9223372036854775808 is kept as 2^63, with Int() empty.
      if (errno == 0 && end && *end == 0) return JsonValue(int64_t(v));
    }
    const double d = std::strtod(text.c_str(), nullptr);
    // Refuses overflow such as 1e400, which strtod turns into infinity.
    if (!std::isfinite(d)) Fail("number out of range");
    return JsonValue(d);
  }

  std::string_view t_;
  size_t p_ = 0;
  int maxDepth_;
};

void WriteString(const std::string& s, std::string& out) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = Utf8At(s, i);
    char buf[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (n == 0) {
      out += "\\ufffd";
    } else {
      out.append(s, i, n);
      i += n;
      continue;
    }
    ++i;
  }
  out += '"';
}

void Write(const JsonValue& v, std::string& out) {
  switch (v.Type()) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += v.Bool() ? "true" : "false"; break;
    case JsonValue::Kind::Number: {
      // Whole numbers are printed from the integer: 9007199254740993 would lose its last digit
      // through the double.
      if (v.Int()) {
        out += std::to_string(*v.Int());
      } else {
        char buf[32];
        // 17 significant digits are enough to read the same double back; 0.1 prints as
        // 0.10000000000000001. The longest result has 24 characters, so it fits buf.
        std::snprintf(buf, sizeof buf, "%.17g", v.Number());
        out += buf;
      }
      break;
    }
    case JsonValue::Kind::String: WriteString(v.String(), out); break;
    case JsonValue::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& x : v.Items()) {
        if (!std::exchange(first, false)) out += ',';
        Write(x, out);
      }
      out += ']';
      break;
    }
    case JsonValue::Kind::Object: {
      out += '{';
      bool first = true;
      // Members come in the map's key order, not in the order in which they were read or added.
      for (const auto& [k, x] : v.Members()) {
        if (!std::exchange(first, false)) out += ',';
        WriteString(k, out);
        out += ':';
        Write(x, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

JsonValue ParseJson(std::string_view text, int maxDepth) { return Reader(text, maxDepth).Document(); }

std::string WriteJson(const JsonValue& v) {
  std::string out;
  Write(v, out);
  return out;
}

}  // namespace zv
