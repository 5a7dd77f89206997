// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/channel_names.h"

namespace zv {

namespace {

// Compares channel names by a folded form: ASCII letters in lower case, digits and non-ASCII bytes
// kept, the rest dropped, so "CS#" becomes "cs". IsGivenName keeps default names out of both the
// lookup and the box text.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) out += c;
  }
  return out;
}

}  // namespace

bool IsGivenName(std::string_view name) {
  // sigrok calls a channel it has no name for by its number ("4").
  const std::string f = Folded(name);
  return !f.empty() && name != "Channel" && f.find_first_not_of("0123456789") != std::string::npos;
}

// The order of wanted decides first, then the lowest channel: a later name is tried only when no
// channel has an earlier one.
int ChannelNamed(const ChannelNames& names, std::initializer_list<std::string_view> wanted) {
  for (std::string_view w : wanted) {
    const std::string f = Folded(w);
    if (f.empty()) continue;
    for (int i = 0; i < kChannels; ++i)
      if (IsGivenName(names[size_t(i)]) && Folded(names[size_t(i)]) == f) return i;
  }
  return -1;
}

std::string ChannelBoxText(const ChannelNames& names, int channel) {
  std::string text = "Channel " + std::to_string(channel + 1);
  // at() throws std::out_of_range for a channel outside the array, -1 included.
  const std::string& name = names.at(size_t(channel));
  return IsGivenName(name) ? text + " (" + name + ")" : text;
}

}  // namespace zv
