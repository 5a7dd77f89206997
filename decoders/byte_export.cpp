// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/byte_export.h"

namespace zv {

// Gathers the bytes that a row's annotations carry, with RowBytes handing the full index range to
// SpanBytes, and turns any byte sequence into lines of hex text.
std::vector<uint8_t> SpanBytes(const AnnotationRun& run, size_t row, size_t first, size_t last) {
  std::vector<uint8_t> out;
  const size_t n = run.Count(row);
  for (size_t k = first; k <= last && k < n; ++k)
    if (const std::optional<uint8_t> b = run.At(row, k).Byte) out.push_back(*b);
  return out;
}

std::vector<uint8_t> RowBytes(const AnnotationRun& run, size_t row) {
  const size_t n = run.Count(row);
  // Without the check, n - 1 would wrap to the largest size_t on an empty row.
  return n == 0 ? std::vector<uint8_t>() : SpanBytes(run, row, 0, n - 1);
}

std::string HexText(std::span<const uint8_t> bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(bytes.size() * 3);
  for (size_t i = 0; i < bytes.size(); ++i) {
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
    // One test covers both line ends, so 16 bytes end in one LF, not two.
    s += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return s;
}

}  // namespace zv
