// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Code page 936 (GBK) text: the byte form of names and texts in the
// program's files and of the sample-period items. Texts are UTF-8 in memory;
// this is the one place that converts (over glibc iconv).
#include <cstddef>
#include <string>

namespace zv {

// UTF-8 -> code page 936. A character code page 936 cannot hold (or a byte
// that is not valid UTF-8) becomes "?".
std::string Utf8ToCp936(const std::string& utf8);

// Code page 936 -> UTF-8. A byte sequence that is not valid code page 936
// becomes "?".
std::string Cp936ToUtf8(const std::string& cp936);

// Length in bytes of the code page 936 character starting with lead byte b:
// 2 for a lead byte 0x81..0xFE, else 1.
constexpr size_t Cp936CharBytes(unsigned char b) { return (b >= 0x81 && b <= 0xFE) ? 2 : 1; }

// The code page 936 form of utf8, cut to the whole characters that fit in
// maxBytes bytes.
std::string Cp936Fit(const std::string& utf8, size_t maxBytes);

// The same cut, given back as UTF-8: what a field of maxBytes bytes keeps of
// the text (characters code page 936 cannot hold read "?").
std::string Utf8FitCp936(const std::string& utf8, size_t maxBytes);

}  // namespace zv
