// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotation_table.h"
#include "decoders/text_match.h"

#include <algorithm>
#include <cstdio>

#include "decoders/decode_frame.h"
#include "model/errors.h"

namespace zv {

namespace {

// Merges the annotations of all runs in a store into one list in time order, then filters,
// searches and exports it. Build comes first: it fills all_ with references (run, row, index) into
// the runs and ends in SetFilter, which fills shown_ with positions in all_. Find, Csv and Text
// count in shown lines, so an index from before a new filter or build may mean another line. Cell
// makes one column's text, ExportFields adds the end columns to it, and both exports are built on
// that. Times are relative to origin_, sample numbers are not.
char Lower(char c) { return AsciiLower(c); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Whether text holds `lowered` ("0x5a") as a whole number: "Data = 0x5A",
// "0x5A" match, "0x5A3" and "10x5A" do not.
bool ContainsHexToken(std::string_view text, std::string_view lowered) {
  // Written as a sum because the sizes are unsigned: text.size() - lowered.size() would wrap to a
  // huge number for a text shorter than the query.
  for (size_t i = 0; i + lowered.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < lowered.size() && Lower(text[i + k]) == lowered[k]) ++k;
    if (k < lowered.size()) continue;
    // For "0x5a" in "10x5A" the match starts at the 0, and the 1 before it is a hex digit, so it
    // is refused. The test for x does the same for a match that follows an x.
    const bool before = i > 0 && (IsHex(text[i - 1]) || Lower(text[i - 1]) == 'x');
    const bool after = i + k < text.size() && IsHex(text[i + k]);
    if (!before && !after) return true;
  }
  return false;
}

// "5A", "01", "0x5A", "0x7": a text that is one byte in hex.
std::optional<uint8_t> OneHexByte(std::string_view t) {
  // Two bare digits get the prefix HexByteQuery asks for. A single bare digit gets none and is no
  // byte, while "0x7" is one.
  if (t.size() == 2 && IsHex(t[0]) && IsHex(t[1])) return HexByteQuery("0x" + std::string(t));
  return HexByteQuery(t);
}

// v samples from the origin in seconds, as a plain number exact to the
// picosecond: "0.00010214", "-0.0000617", "0"; empty without a time base.
std::string Seconds(int64_t v, const SampleRate& rate) {
  if (!rate.HasTimeBase()) return {};
  // Negated as unsigned, since -v would overflow for the lowest int64_t.
  const uint64_t ps = rate.TimePs(v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v));
  char b[48];
  // The sign needs ps > 0, so that a time that comes out as zero picoseconds does not read "-0".
  std::snprintf(b, sizeof b, "%s%llu.%012llu", v < 0 && ps > 0 ? "-" : "",
                static_cast<unsigned long long>(ps / 1000000000000ULL),
                static_cast<unsigned long long>(ps % 1000000000000ULL));
  // The zeros stop at the decimal point at the latest, so those of the whole part stay:
  // "10.000000000000" becomes "10." and then "10".
  std::string out = b;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// The titles of the fields ExportFields appends after the table's own columns, in the same order.
constexpr const char* kExportTitles[] = {"结束采样", "开始(秒)", "结束(秒)"};

std::string CsvField(const std::string& s) {
  // A field is quoted only if it holds a comma, a quote or a line break, and quotes inside are
  // doubled: a"b becomes "a""b".
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Tabs, line breaks and other control characters as the visible escapes
// of the other exports ("\t", "\n", "\x1b"): one line per row, and nothing
// a terminal would act on.
std::string TextField(const std::string& s) { return VisibleText(s); }

}  // namespace

const char* AnnotationTable::ColumnTitle(int c) {
  static const char* const kTitles[kColumns] = {"时间", "采样", "解码器", "行", "文本", "十六进制", "ASCII"};
  return c >= 0 && c < kColumns ? kTitles[c] : "";
}

std::optional<uint8_t> HexByteQuery(std::string_view q) {
  // Three or four characters means one or two digits, so the value stays within 0xFF and the cast
  // below loses nothing. "0x5A" gives 5 * 16 + 10 = 90; "0x" and "0x5A3" are no byte.
  if (q.size() < 3 || q.size() > 4 || q[0] != '0' || (q[1] != 'x' && q[1] != 'X')) return std::nullopt;
  unsigned v = 0;
  for (char c : q.substr(2)) {
    const char l = Lower(c);
    if (l >= '0' && l <= '9') v = v * 16 + unsigned(l - '0');
    else if (l >= 'a' && l <= 'f') v = v * 16 + unsigned(l - 'a' + 10);
    else return std::nullopt;
  }
  return uint8_t(v);
}

std::optional<uint8_t> AnnotationByte(const AnnotationRun& run, const AnnotationRef& a) {
  // The byte the decoder gave goes first. Otherwise the first text that is nothing but a hex byte
  // counts, so "48" does and "0x48 'H'" does not.
  if (a.Byte) return a.Byte;
  for (size_t k = 0; k < run.TextCount(a.Texts); ++k)
    if (const std::optional<uint8_t> b = OneHexByte(run.Text(a.Texts, k))) return b;
  return std::nullopt;
}

void AnnotationTable::Build(const AnnotationStore& store) {
  runs_.clear();
  all_.clear();
  for (const AnnotationStore::Entry& e : store.Entries()) {
    // Entries without a run are skipped, so a line's run number is a position in runs_, not in the
    // store.
    if (!e.Run) continue;
    runs_.push_back({e.Id, e.Title.empty() ? e.Run->DecoderName() : e.Title, e.Run});
  }
  size_t total = 0;
  for (const RunInfo& r : runs_) total += r.Run->TotalCount();
  all_.reserve(total);
  for (uint32_t i = 0; i < runs_.size(); ++i)
    for (const AnnotationKey& k : InTimeOrder(*runs_[i].Run)) all_.push_back({i, k.Row, k.Index});
  // Runs one after the other, each in time order: a stable sort by first
  // sample merges them, runs in store order for equal starts.
  std::stable_sort(all_.begin(), all_.end(), [this](const Line& a, const Line& b) {
    return runs_[a.Run].Run->FirstSample(a.Row, a.Index) < runs_[b.Run].Run->FirstSample(b.Row, b.Index);
  });
  // The filter outlives a rebuild as long as its run is still there. Otherwise run and row go
  // together, or the table would stay empty.
  if (filterRun_ && std::none_of(runs_.begin(), runs_.end(), [&](const RunInfo& r) { return r.Id == *filterRun_; })) {
    filterRun_.reset();
    filterRow_.reset();
  }
  SetFilter(filterRun_, filterRow_);
}

void AnnotationTable::SetFilter(std::optional<AnnotationStore::RunId> id, std::optional<uint16_t> row) {
  filterRun_ = id;
  // Row numbers mean something only within one run, so a row given without a run is dropped.
  filterRow_ = id ? row : std::nullopt;
  shown_.clear();
  shown_.reserve(all_.size());
  // Going through all_ in order keeps the shown lines in time order without another sort.
  for (uint32_t i = 0; i < all_.size(); ++i) {
    const Line& l = all_[i];
    if (filterRun_ && runs_[l.Run].Id != *filterRun_) continue;
    if (filterRow_ && l.Row != *filterRow_) continue;
    shown_.push_back(i);
  }
}

std::string AnnotationTable::Cell(size_t i, int c, const SampleRate& rate) const {
  const Line& l = At(i);
  const AnnotationRun& run = RunOf(l);
  const AnnotationRef a = run.At(l.Row, l.Index);
  // Looked up for two columns only, as it may have to go through all texts of the annotation.
  const std::optional<uint8_t> b = c == kHex || c == kAscii ? AnnotationByte(run, a) : std::nullopt;
  const int byte = b ? int(*b) : -1;  // -1: none
  switch (c) {
    // The difference is signed: sample 900 with the origin at 1000 is 100 samples before it.
    case kTime: return rate.HasTimeBase() ? rate.TimeText(int64_t(a.First) - origin_) : std::string();
    case kSample: return std::to_string(a.First);
    case kDecoder: return runs_[l.Run].Title;
    case kRow: return run.Row(l.Row).Name;
    case kText: return std::string(run.LongestText(a.Texts));
    case kHex: {
      if (byte < 0) return {};
      char b[8];
      std::snprintf(b, sizeof b, "%02X", unsigned(byte));
      return b;
    }
    case kAscii:
      if (byte < 0) return {};
      return byte >= 0x20 && byte < 0x7F ? std::string(1, char(byte)) : std::string(".");
    default: return {};
  }
}

long AnnotationTable::Find(std::string_view query, long from, bool forward) const {
  const long n = long(shown_.size());
  if (n == 0 || query.empty()) return -1;
  const std::optional<uint8_t> byte = HexByteQuery(query);
  std::string lowered(query);
  for (char& ch : lowered) ch = Lower(ch);
  auto matches = [&](long i) {
    const Line& l = all_[shown_[size_t(i)]];
    const AnnotationRun& run = *runs_[l.Run].Run;
    const AnnotationRef a = run.At(l.Row, l.Index);
    if (byte && AnnotationByte(run, a) == byte) return true;
    for (size_t k = 0; k < run.TextCount(a.Texts); ++k) {
      const std::string_view t = run.Text(a.Texts, k);
      // A query that reads as a byte has to stand as a whole number in the text, so "0x5" does not
      // find "0x5A". Any other query matches as a part of the text.
      if (byte ? ContainsHexToken(t, lowered) : ContainsNoCase(t, lowered)) return true;
    }
    return false;
  };
  long i = std::clamp<long>(from, -1, n);
  // n steps visit each shown line once, wrapping at the ends, with the starting line last: forward
  // from 3 of 5 lines goes 4, 0, 1, 2, 3.
  for (long step = 0; step < n; ++step) {
    i = forward ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1);
    if (matches(i)) return i;
  }
  return -1;
}

std::vector<std::string> AnnotationTable::ExportFields(size_t i, const SampleRate& rate) const {
  std::vector<std::string> out;
  out.reserve(size_t(kColumns) + 3);
  for (int c = 0; c < kColumns; ++c) out.push_back(Cell(i, c, rate));
  const AnnotationRef a = Ref(i);
  out.push_back(std::to_string(a.Last));
  out.push_back(Seconds(int64_t(a.First) - origin_, rate));
  out.push_back(Seconds(int64_t(a.Last) - origin_, rate));
  return out;
}

std::string AnnotationTable::Csv(const SampleRate& rate) const {
  std::string s = "\xEF\xBB\xBF";  // UTF-8's byte-order mark: spreadsheet programs read the file as UTF-8
  for (int c = 0; c < kColumns; ++c) s += std::string(c ? "," : "") + ColumnTitle(c);
  for (const char* t : kExportTitles) {
    s += ',';
    s += t;
  }
  s += "\r\n";
  for (size_t i = 0; i < Size(); ++i) {
    const std::vector<std::string> f = ExportFields(i, rate);
    // Each field is quoted on its own, so a comma in an annotation's text does not shift the
    // columns after it.
    for (size_t c = 0; c < f.size(); ++c) s += (c ? "," : "") + CsvField(f[c]);
    s += "\r\n";
  }
  return s;
}

std::string AnnotationTable::Text(const SampleRate& rate) const {
  std::string s;
  for (int c = 0; c < kColumns; ++c) s += std::string(c ? "\t" : "") + ColumnTitle(c);
  for (const char* t : kExportTitles) s += std::string("\t") + t;
  s += "\n";
  for (size_t i = 0; i < Size(); ++i) s += LineText(i, rate) + "\n";
  return s;
}

std::string AnnotationTable::LineText(size_t i, const SampleRate& rate) const {
  std::string s;
  const std::vector<std::string> f = ExportFields(i, rate);
  // Tabs inside a field are escaped, so the tabs in a line are separators only. The line end is
  // left to the caller.
  for (size_t c = 0; c < f.size(); ++c) s += (c ? "\t" : "") + TextField(f[c]);
  return s;
}

}  // namespace zv
