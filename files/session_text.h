// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text member of a session file: sections "[name]" of "key=value"
// lines, in the order they were written. Values are UTF-8 with "\\", "\n",
// "\r" and "\t" escaped, so a note of several lines stays one line.
#include <string>
#include <utility>
#include <vector>

namespace zv {

struct SessionSection {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Keys;  // unescaped values

  // The value of key, or nullptr.
  const std::string* Find(const std::string& key) const;
  void Set(const std::string& key, std::string value) { Keys.emplace_back(key, std::move(value)); }
};

using SessionText = std::vector<SessionSection>;

// Parses the text; throws FileError naming the line for a line that is no
// section, key or comment, or a bad escape.
SessionText ParseSessionText(const std::string& text);
std::string WriteSessionText(const SessionText& text);

}  // namespace zv
