#pragma once
// What the four decoders share: the decode range ("全部" or "光标间"), the
// sample-position texts, the result listing with its span table, the
// line-to-item rule of a double-click and the bytes of a saved listing.
// Plain C++ over the samples; the windows in decoders/qt and the
// command-line tool call the same functions.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One decoded item: its first and last sample index.
struct DecodeSpan {
  uint32_t StartIdx = 0;
  uint32_t EndIdx = 0;
  bool operator==(const DecodeSpan&) const = default;
};

enum class RangeChoice { All, Cursors };  // "全部" / "光标间"

// What every decode reads: the capture (SampleBuf[0..AddrEnd], so
// Samples.size() = AddrEnd + 1, never empty), its sample period and the
// range choice with the cursor snapshot.
struct DecodeInput {
  std::span<const uint16_t> Samples;
  uint32_t SamplePeriodNs = 0;
  RangeChoice Range = RangeChoice::All;
  uint32_t Cursor1Pos = 0;
  uint32_t Cursor2Pos = 0;
};

struct SampleRange {
  uint32_t Start = 0;  // both inclusive
  uint32_t End = 0;
  bool operator==(const SampleRange&) const = default;
};

// "全部": 0 .. AddrEnd. "光标间": the cursors in ascending order; equal
// cursors refuse (nothing). A cursor beyond the capture stands for its last
// sample: the decoders read nothing past AddrEnd.
// Throws std::invalid_argument for an empty capture.
std::optional<SampleRange> DecodeRange(const DecodeInput& in);

// Time text of a sample index: t = index * period (exact, 64 bits) as
// "ns" when it is 0 or no multiple of 1000, else "us" when no multiple of
// 1000000, else "ms". 20 ns: 7 -> "140ns", 50 -> "1us", 100000 -> "2ms".
std::string FormatTime(uint32_t index, uint32_t samplePeriodNs);
// Decimal index, " / ", FormatTime: 20 ns, 1250 -> "1250 / 25us".
std::string FormatPosition(uint32_t index, uint32_t samplePeriodNs);
// The same texts appended to out (the decoders' hot path).
void AppendTime(std::string& out, uint32_t index, uint32_t samplePeriodNs);
void AppendPosition(std::string& out, uint32_t index, uint32_t samplePeriodNs);
// Decimal and upper-case hexadecimal (at least `digits` digits) appended.
void AppendDecimal(std::string& out, uint64_t v);
void AppendHex(std::string& out, uint32_t v, int digits);

// The result list of a decode: its lines (UTF-8, held in one block so a
// hundred thousand lines cost no allocation each) and, per line, the entry
// of the span table a double-click on it selects (kNoEntry for lines that
// are no item).
class Listing {
 public:
  static constexpr int32_t kNoEntry = -1;

  void Clear();
  void Reserve(size_t lines, size_t bytes);
  void Add(std::string_view line, int32_t entry);
  // Builds a line in place: append to Text(), then EndLine.
  std::string& Text() { return text_; }
  void EndLine(int32_t entry);

  size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  std::string_view Line(size_t i) const;
  int32_t Entry(size_t i) const { return entries_[i]; }
  std::vector<std::string> Lines() const;

 private:
  std::string text_;
  std::vector<uint32_t> ends_;  // end offset of line i in text_
  std::vector<int32_t> entries_;
};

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
