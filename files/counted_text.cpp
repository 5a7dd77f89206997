// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/counted_text.h"

#include <algorithm>

#include "model/cp936.h"

namespace zv {

// Converts UTF-8 text to a fixed-size field led by its length byte, and back.
void PutCountedText(std::span<uint8_t> field, const std::string& utf8) {
  if (field.empty()) return;
  std::fill(field.begin(), field.end(), uint8_t(0));
  // The length byte takes one place and counts to 255 at most: a 16-byte field holds 15 bytes of
  // text, a 300-byte field 255.
  const std::string bytes = Cp936Fit(utf8, std::min<size_t>(field.size() - 1, 255));
  field[0] = uint8_t(bytes.size());
  std::copy(bytes.begin(), bytes.end(), field.begin() + 1);
}

std::optional<std::string> GetCountedText(std::span<const uint8_t> field) {
  if (field.empty()) return std::nullopt;
  const size_t n = field[0];
  if (n + 1 > field.size()) return std::nullopt;
  return Cp936ToUtf8(std::string(field.begin() + 1, field.begin() + 1 + n));
}

}  // namespace zv
