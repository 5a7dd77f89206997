// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the four decoders share: the decode range ("全部" or "光标间"), the
// sample-position texts, the result listing with its span table, the
// line-to-item rule of a double-click and the bytes of a saved listing.
// Plain C++ over the samples; the windows in decoders/qt and the
// command-line tool call the same functions.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "decoders/decode_samples.h"
#include "model/sample_rate.h"
#include "model/time_text.h"  // FormatTime, the time text of a sample index

namespace zv {

// One decoded item: its first and last sample index.
struct DecodeSpan {
  uint64_t StartIdx = 0;
  uint64_t EndIdx = 0;
  bool operator==(const DecodeSpan&) const = default;
};

enum class RangeChoice { All, Cursors };  // "全部" / "光标间"

// What every decode reads: the capture's samples 0..AddrEnd (so
// Samples.Size() = AddrEnd + 1, never empty), its sample period and the
// range choice with the cursor snapshot.
struct DecodeInput {
  DecodeSamples Samples;
  SampleRate Rate;  // its sample period
  RangeChoice Range = RangeChoice::All;
  uint64_t Cursor1Pos = 0;
  uint64_t Cursor2Pos = 0;
};

struct SampleRange {
  uint64_t Start = 0;  // both inclusive
  uint64_t End = 0;
  bool operator==(const SampleRange&) const = default;
};

// "全部": 0 .. AddrEnd. "光标间": the cursors in ascending order; equal
// cursors refuse (nothing). A cursor beyond the capture stands for its last
// sample: the decoders read nothing past AddrEnd.
// Throws std::invalid_argument for an empty capture.
std::optional<SampleRange> DecodeRange(const DecodeInput& in);

// Decimal index, " / ", FormatTime: 20 ns, 1250 -> "1250 / 25us"; 62.5 ns,
// 20 -> "20 / 1.25us".
std::string FormatPosition(uint64_t index, const SampleRate& rate);

class Listing;

// Builds one list line straight into a Listing's text block (no allocation,
// no copy): texts, decimals, hexadecimals, times and positions, then End
// with the line's span entry. A line holds at most kMaxLine bytes; whatever
// would pass that is cut.
class LineWriter {
 public:
  static constexpr size_t kMaxLine = 240;
  explicit LineWriter(Listing& l);
  template <size_t N>
  LineWriter& Put(const char (&s)[N]) {  // a literal: its length is known here
    return Put(std::string_view(s, N - 1));
  }
  LineWriter& Put(std::string_view s) {
    const size_t n = s.size() < size_t(end_ - p_) ? s.size() : size_t(end_ - p_);
    std::memcpy(p_, s.data(), n);
    p_ += n;
    return *this;
  }
  // Written in place, two digits a step (32-bit steps while they fit).
  LineWriter& Dec(uint64_t v) {
    const int n = Digits(v);
    if (end_ - p_ < n) return *this;
    char* const e = p_ + n;
    char* t = e;
    while (v > 0xFFFFFFFFu) {
      const auto d = unsigned(v % 100);
      v /= 100;
      t = Pair(t, d);
    }
    auto w = uint32_t(v);
    while (w >= 100) {
      const unsigned d = w % 100;
      w /= 100;
      t = Pair(t, d);
    }
    if (w >= 10) Pair(t, w);
    else *--t = char('0' + w);
    p_ = e;
    return *this;
  }
  LineWriter& Hex(uint64_t v, int digits);  // upper case, at least `digits` digits
  // In place, as FormatTime writes it (InTimeUnit for whole-ns periods).
  LineWriter& Time(uint64_t index, const SampleRate& rate) {
    const uint64_t ns = rate.Ns();
    if (ns == 0) return Put(rate.TimeText(index));
    const TimeInUnit t = InTimeUnit(uint64_t(index) * ns);
    return Dec(t.Value).Put(t.Unit);
  }
  LineWriter& Pos(uint64_t index, const SampleRate& rate) { return Dec(index).Put(" / ").Time(index, rate); }
  // Ends the line (once; a writer writes one line).
  void End(int32_t entry);

 private:
  static char* Pair(char* t, unsigned d) {
    *--t = kPairs[2 * d + 1];
    *--t = kPairs[2 * d];
    return t;
  }
  static int Digits(uint64_t v) {  // decimal digits of v (1 for 0)
    static constexpr uint64_t kPow10[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};
    const int t = ((64 - std::countl_zero(v | 1)) * 1233) >> 12;
    return t + ((v | 1) >= kPow10[t] ? 1 : 0);
  }
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  Listing& l_;
  char* p_;
  char* end_;
};

// The result list of a decode: its lines (UTF-8, held in one block so a
// hundred thousand lines cost no allocation each) and, per line, the entry
// of the span table a double-click on it selects (kNoEntry for lines that
// are no item).
class Listing {
 public:
  static constexpr int32_t kNoEntry = -1;

  void Clear() {
    used_ = 0;
    lines_.clear();
  }
  void Add(std::string_view line, int32_t entry) { LineWriter(*this).Put(line).End(entry); }

  size_t Size() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  std::string_view Line(size_t i) const {
    const uint32_t begin = i == 0 ? 0 : lines_[i - 1].End;
    return {text_.data() + begin, lines_[i].End - begin};
  }
  int32_t Entry(size_t i) const { return lines_[i].Entry; }
  std::vector<std::string> Lines() const;

 private:
  friend class LineWriter;
  struct LineRef {
    uint32_t End;   // end offset of the line in text_
    int32_t Entry;  // span-table entry
  };
  // Room for one more line at the end of the text.
  char* Room() {
    if (text_.size() - used_ < LineWriter::kMaxLine) text_.resize(std::max<size_t>(2 * text_.size(), 65536));
    return text_.data() + used_;
  }
  void Commit(const char* end, int32_t entry) {
    used_ = size_t(end - text_.data());
    lines_.push_back({uint32_t(used_), entry});
  }
  std::vector<char> text_;  // the lines, back to back; grows, never shrinks
  size_t used_ = 0;
  std::vector<LineRef> lines_;
};

inline LineWriter::LineWriter(Listing& l) : l_(l), p_(l.Room()), end_(p_ + kMaxLine) {}
inline void LineWriter::End(int32_t entry) { l_.Commit(p_, entry); }

// What a decode gives: the listing, the span table (it grows with the
// result, so every listed item has its entry) and the range decoded.
// Refused: "光标间" with equal cursors; the listing then holds only
// "两光标坐标相同" and the span table is empty.
struct DecodeResult {
  Listing Lines;
  std::vector<DecodeSpan> Spans;
  bool Refused = false;
  SampleRange Range;
};

// Starts a result: clears it, asks for the range; false (with the message
// line) when refused.
bool BeginDecode(const DecodeInput& in, DecodeResult& r);

// The span a double-click on line `line` selects; nothing for no line
// (line < 0, past the end, empty list) and for lines that are no item.
std::optional<DecodeSpan> JumpToSpan(const DecodeResult& r, long line);

// The bytes of a saved listing: every line in code page 936 followed by
// CR LF, then one more CR LF (an empty listing gives "\r\n").
std::string ListingBytes(const Listing& lines);
// Writes ListingBytes to path (atomically: a failed save leaves the old
// file). Throws FileError.
void SaveListingFile(const std::string& path, const Listing& lines);

inline constexpr const char* kTextSameCursors = "两光标坐标相同";
inline constexpr const char* kTextSaveFilter = "文本文件(*.txt)";  // Qt form of "文本文件(*.txt)|*.txt"
inline constexpr const char* kTextSaveExt = "txt";

}  // namespace zv

namespace zv {
// A decoder's own refusal of its options ("SCL与SDA不能设置为同一通道",
// "不能设置为同一通道"): shown as a plain message box; the list and the span
// table stay as they were.
class DecodeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
}  // namespace zv
