// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// CountedText of N bytes, the text field of the program's files: a length
// byte n, n characters in code page 936, then N - 1 - n padding bytes that
// readers ignore (writers store zeros). Texts are UTF-8 in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zv {

// Writes utf8 into field (its whole size is the field): the code page 936
// form cut to the whole characters that fit in size - 1 bytes (characters
// code page 936 cannot hold become "?"), then zero padding.
void PutCountedText(std::span<uint8_t> field, const std::string& utf8);

// The text of a field as UTF-8, or nothing when its length byte claims more
// characters than the field holds. Bytes that are no code page 936 text
// read "?".
std::optional<std::string> GetCountedText(std::span<const uint8_t> field);

// Length byte of a field.
inline uint8_t CountedTextLength(std::span<const uint8_t> field) { return field.empty() ? 0 : field[0]; }

}  // namespace zv
