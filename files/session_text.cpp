// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/session_text.h"

#include "model/errors.h"

namespace zv {

namespace {

// Turns session sections into escaped text and back. Writing escapes the values, so a line break
// inside one never ends its line; parsing splits at real line breaks first and unescapes each
// value afterwards. Bad input raises a FileError carrying the 1-based line number.
const Said kDamaged{"damaged session file: ", "会话文件损坏："};

Said AtLine(size_t line) { return Said{"line ", "第"} + std::to_string(line) + Said{": ", "行："}; }

std::string Escaped(const std::string& v) {
  std::string out;
  out.reserve(v.size());
  for (char c : v) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescaped(const std::string& v, size_t line) {
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\') {
      out += v[i];
      continue;
    }
    // A backslash ending the value yields '\0' here, so it reaches the default case and is refused
    // like an unknown escape.
    const char e = ++i < v.size() ? v[i] : '\0';
    switch (e) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: throw FileError(kDamaged + AtLine(line) + Said{"bad escape in a value", "值中的转义无效"});
    }
  }
  return out;
}

}  // namespace

const std::string* SessionSection::Find(const std::string& key) const {
  // With a repeated key the first entry wins; Set appends and does not replace.
  for (const auto& [k, v] : Keys)
    if (k == key) return &v;
  return nullptr;
}

SessionText ParseSessionText(const std::string& text) {
  SessionText out;
  size_t i = 0, line = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    std::string l = text.substr(i, j - i);
    i = j + 1;
    ++line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || l[0] == '#' || l[0] == ';') continue;
    // Tested before '=', so "[a=b]" is a section, while "[]" is too short and is refused below.
    if (l.front() == '[' && l.back() == ']' && l.size() > 2) {
      out.push_back({l.substr(1, l.size() - 2), {}});
      continue;
    }
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". A key before any
    // section is refused, since back() needs one.
    const size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0 || out.empty())
      throw FileError(kDamaged + AtLine(line) + Said{"not a key or a section", "既不是键也不是节"});
    out.back().Keys.emplace_back(l.substr(0, eq), Unescaped(l.substr(eq + 1), line));
  }
  return out;
}

std::string WriteSessionText(const SessionText& text) {
  std::string out;
  for (const SessionSection& s : text) {
    if (!out.empty()) out += '\n';
    out += "[" + s.Name + "]\n";
    for (const auto& [k, v] : s.Keys) out += k + "=" + Escaped(v) + "\n";
  }
  return out;
}

}  // namespace zv
