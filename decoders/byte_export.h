// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoded bytes of a row, or of a span of it (a query's match), as the
// binary view of a decoder gives them: the bytes the annotations carry, in
// order, written raw (.bin) or as hex text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decoders/annotations.h"

namespace zv {

// The bytes of annotations first..last (inclusive; clamped to the row) of
// row `row`; annotations without a byte give none.
std::vector<uint8_t> SpanBytes(const AnnotationRun& run, size_t row, size_t first, size_t last);
// Every byte of the row.
std::vector<uint8_t> RowBytes(const AnnotationRun& run, size_t row);

// Two upper-case hex digits a byte, a blank between, 16 a line, each line
// ending in LF ("48 65 6C 6C 6F\n"); `xxd -r -p` reads it back. Nothing for
// no bytes.
std::string HexText(std::span<const uint8_t> bytes);

}  // namespace zv
