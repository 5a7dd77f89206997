// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/decode_frame.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "model/cp936.h"
#include "model/file_io.h"

namespace zv {

// Settles which samples a decode covers and handles the listing it fills. BeginDecode resets the
// result and asks DecodeRange for the range before any item is added; afterwards JumpToSpan leads
// from a listed line through its entry to the span table, and SaveListingFile writes the lines
// that ListingBytes encodes.
std::optional<SampleRange> DecodeRange(const DecodeInput& in) {
  if (in.Samples.Empty()) throw std::invalid_argument("no samples to decode");
  const uint64_t addrEnd = in.Samples.Last();
  if (in.Range == RangeChoice::All) return SampleRange{0, addrEnd};
  const uint64_t c1 = in.Cursor1Pos < addrEnd ? in.Cursor1Pos : addrEnd;
  const uint64_t c2 = in.Cursor2Pos < addrEnd ? in.Cursor2Pos : addrEnd;
  // Compared after the clamp: with a last sample of 99, cursors at 150 and 200 both become 99 and
  // are refused.
  if (c1 == c2) return std::nullopt;
  return c1 < c2 ? SampleRange{c1, c2} : SampleRange{c2, c1};
}

std::string FormatPosition(uint64_t index, const SampleRate& rate) {
  return std::to_string(index) + " / " + FormatTime(index, rate);
}

LineWriter& LineWriter::Hex(uint64_t v, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  int n = 1;
  for (uint64_t x = v; x >= 16; x >>= 4) ++n;
  // Zero padding stops at 8 digits, though a larger value still gets all its digits: 0x1F with
  // digits 4 gives "001F".
  if (n < digits) n = digits < 8 ? digits : 8;
  // A number that does not fit is left out whole, as a cut one would read as another value.
  if (end_ - p_ < n) return *this;
  char* t = p_ + n;
  for (int i = 0; i < n; ++i, v >>= 4) *--t = kDigits[v & 15];
  p_ += n;
  return *this;
}

std::vector<std::string> Listing::Lines() const {
  std::vector<std::string> out;
  out.reserve(Size());
  for (size_t i = 0; i < Size(); ++i) out.emplace_back(Line(i));
  return out;
}

bool BeginDecode(const DecodeInput& in, DecodeResult& r) {
  r.Lines.Clear();
  r.Spans.clear();
  r.Refused = false;
  r.Range = {};
  const std::optional<SampleRange> range = DecodeRange(in);
  if (!range) {
    r.Refused = true;
    r.Lines.Add(kTextSameCursors, Listing::kNoEntry);
    return false;
  }
  r.Range = *range;
  return true;
}

std::optional<DecodeSpan> JumpToSpan(const DecodeResult& r, long line) {
  if (line < 0 || size_t(line) >= r.Lines.Size()) return std::nullopt;
  const int32_t e = r.Lines.Entry(size_t(line));
  // Lines that are no item carry kNoEntry, which is negative.
  if (e < 0 || size_t(e) >= r.Spans.size()) return std::nullopt;
  return r.Spans[size_t(e)];
}

std::string ListingBytes(const Listing& lines) {
  std::string out;
  for (size_t i = 0; i < lines.Size(); ++i) {
    std::string_view l = lines.Line(i);
    bool ascii = true;
    // ASCII bytes are the same in code page 936, so such lines skip the conversion.
    for (unsigned char c : l) ascii &= c < 0x80;
    if (ascii) out.append(l);
    else out += Utf8ToCp936(std::string(l));
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}

void SaveListingFile(const std::string& path, const Listing& lines) { WriteFileAtomically(path, ListingBytes(lines)); }

}  // namespace zv
