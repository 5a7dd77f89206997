// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotations.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv {

AnnotationRun::AnnotationRun(std::string decoderId, std::string decoderName)
    : decoderId_(std::move(decoderId)), decoderName_(std::move(decoderName)) {}

uint16_t AnnotationRun::AddClass(std::string id, std::string name, bool error) {
  // Indexes are 16 bits wide, so the count stops at 0xFFFF and the highest index is 0xFFFE.
  if (classes_.size() >= 0xFFFF) throw std::invalid_argument("too many annotation classes");
  classes_.push_back({std::move(id), std::move(name), error});
  return uint16_t(classes_.size() - 1);
}

uint16_t AnnotationRun::AddRow(std::string id, std::string name, std::vector<uint16_t> classes) {
  if (rows_.size() >= 0xFFFF) throw std::invalid_argument("too many annotation rows");
  // Checked before anything is stored, so classes have to be added first and a refused row leaves
  // the run unchanged.
  for (uint16_t c : classes)
    if (c >= classes_.size()) throw std::invalid_argument("annotation row names an unknown class");
  RowData r;
  r.Id = std::move(id);
  r.Name = std::move(name);
  r.Classes = std::move(classes);
  rows_.push_back(std::move(r));
  return uint16_t(rows_.size() - 1);
}

int AnnotationRun::RowOfClass(uint16_t c) const {
  for (size_t r = 0; r < rows_.size(); ++r)
    if (std::find(rows_[r].Classes.begin(), rows_[r].Classes.end(), c) != rows_[r].Classes.end()) return int(r);
  return -1;
}

std::string AnnotationRun::SetKey(std::span<const std::string_view> texts) {
  // Each text with its length in front, so no text can pass for the end of
  // another: {"a\0b"} and {"a", "b"} are two sets.
  std::string key;
  for (std::string_view t : texts) {
    const auto n = uint64_t(t.size());
    key.append(reinterpret_cast<const char*>(&n), sizeof n);
    key.append(t);
  }
  return key;
}

uint32_t AnnotationRun::InternTexts(std::span<const std::string_view> texts) {
  if (texts.empty()) throw std::invalid_argument("an annotation needs a text");
  if (setIndex_.empty() && !sets_.empty()) {
    // Finish dropped the index: made again from the sets.
    std::vector<std::string_view> v;
    for (uint32_t set = 0; set < sets_.size(); ++set) {
      v.clear();
      for (size_t k = 0; k < sets_[set].Count; ++k) v.push_back(Text(set, k));
      setIndex_.emplace(SetKey(v), set);
    }
  }
  const auto [it, added] = setIndex_.try_emplace(SetKey(texts), uint32_t(sets_.size()));
  if (!added) return it->second;
  sets_.push_back({uint32_t(pool_.size()), uint32_t(texts.size())});
  for (std::string_view t : texts) {
    for (uint64_t n = t.size();; n >>= 7) {
      pool_ += char(n < 0x80 ? n : (n & 0x7F) | 0x80);
      if (n < 0x80) break;
    }
    pool_.append(t);
  }
  return it->second;
}

std::string_view AnnotationRun::Text(uint32_t set, size_t k) const {
  size_t at = sets_[set].Offset;
  for (;; --k) {
    size_t n = 0;
    for (unsigned shift = 0;; shift += 7) {
      const auto b = static_cast<unsigned char>(pool_[at++]);
      n |= size_t(b & 0x7F) << shift;
      if (b < 0x80) break;
    }
    if (k == 0) return std::string_view(pool_).substr(at, n);
    at += n;
  }
}

void AnnotationRun::Add(SamplePos first, SamplePos last, uint16_t cls, uint16_t row, uint32_t texts,
                        std::optional<uint8_t> byte) {
  if (cls >= classes_.size()) throw std::invalid_argument("annotation class out of range");
  if (row >= rows_.size()) throw std::invalid_argument("annotation row out of range");
  if (texts >= sets_.size()) throw std::invalid_argument("annotation text set out of range");
  if (last < first) throw std::invalid_argument("annotation ends before it starts");
  RowData& r = rows_[row];
  if (!r.Items.empty() && r.Items.back().First() > first) finished_ = false;
  Item i{uint32_t(first),
         uint32_t(first >> 32),
         uint32_t(last - first),
         texts,
         cls,
         byte ? uint16_t(kHasByte | *byte) : uint16_t(0)};
  if (last - first > 0xFFFFFFFFu) {
    i.Span = uint32_t(r.Long.size());
    i.Flags = uint16_t(i.Flags | kLongSpan);
    r.Long.push_back(last - first);
  }
  r.Items.push_back(i);
  // Kept up to date while items come in start order, so a source adding in
  // order needs no sort at all.
  if ((r.Items.size() - 1) % kGroup == 0)
    r.GroupMax.push_back(r.GroupMax.empty() ? last : std::max(r.GroupMax.back(), last));
  else r.GroupMax.back() = std::max(r.GroupMax.back(), last);
}

void AnnotationRun::Reserve(size_t row, size_t n) {
  RowData& r = rows_.at(row);
  r.Items.reserve(r.Items.size() + n);
  r.GroupMax.reserve((r.Items.size() + n + kGroup - 1) / kGroup);
}

void AnnotationRun::RebuildGroups(RowData& r) {
  r.GroupMax.assign((r.Items.size() + kGroup - 1) / kGroup, 0);
  SamplePos m = 0;
  for (size_t k = 0; k < r.Items.size(); ++k) {
    m = std::max(m, LastOf(r, r.Items[k]));
    r.GroupMax[k / kGroup] = m;
  }
}

void AnnotationRun::Finish() {
  const auto byFirst = [](const Item& a, const Item& b) { return a.First() < b.First(); };
  for (RowData& r : rows_) {
    if (!std::is_sorted(r.Items.begin(), r.Items.end(), byFirst)) {
      std::stable_sort(r.Items.begin(), r.Items.end(), byFirst);
      RebuildGroups(r);
    }
    // A stored run holds what it holds, no room to grow.
    r.Items.shrink_to_fit();
    r.GroupMax.shrink_to_fit();
  }
  pool_.shrink_to_fit();
  sets_.shrink_to_fit();
  std::unordered_map<std::string, uint32_t>().swap(setIndex_);
  finished_ = true;
}

size_t AnnotationRun::TotalCount() const {
  size_t n = 0;
  for (const RowData& r : rows_) n += r.Items.size();
  return n;
}

AnnotationRef AnnotationRun::At(size_t row, size_t k) const {
  const RowData& r = rows_[row];
  const Item& i = r.Items[k];
  AnnotationRef a;
  a.First = i.First();
  a.Last = LastOf(r, i);
  a.Class = i.Class;
  a.Row = uint16_t(row);
  if ((i.Flags & kHasByte) != 0) a.Byte = uint8_t(i.Flags);
  a.Texts = i.Texts;
  return a;
}

size_t AnnotationRun::FirstEndingFrom(const RowData& r, SamplePos a) const {
  // The group where the running maximum first reaches a; inside it, the
  // maximum before is below a, so the first item ending at a or later.
  const size_t g = size_t(std::lower_bound(r.GroupMax.begin(), r.GroupMax.end(), a) - r.GroupMax.begin());
  if (g == r.GroupMax.size()) return r.Items.size();
  size_t k = g * kGroup;
  while (LastOf(r, r.Items[k]) < a) ++k;
  return k;
}

std::pair<size_t, size_t> AnnotationRun::Overlapping(size_t row, SamplePos a, SamplePos b) const {
  const RowData& r = rows_[row];
  if (b < a) return {0, 0};
  // Items [0, begin) all end before a (their running maximum does);
  // items [end, n) all start after b.
  const size_t begin = FirstEndingFrom(r, a);
  const size_t end = size_t(
      std::upper_bound(r.Items.begin(), r.Items.end(), b, [](SamplePos v, const Item& i) { return v < i.First(); }) -
      r.Items.begin());
  return {begin, std::max(begin, end)};
}

void AnnotationRun::Summarize(size_t row, double x0, double w, int columns, std::vector<ColumnSummary>& out) const {
  out.assign(size_t(std::max(columns, 0)), ColumnSummary{});
  const RowData& r = rows_[row];
  if (r.Items.empty() || w <= 0) return;
  const double maxSample = 9007199254740992.0;  // 2^53: every sample position below is exact
  for (int c = 0; c < columns; ++c) {
    const double lo = x0 + c * w, hi = x0 + (c + 1) * w;  // [lo, hi)
    if (hi <= 0) continue;
    if (lo > maxSample) break;
    const auto a = SamplePos(std::max(0.0, std::ceil(lo)));
    const double hiLast = std::ceil(hi) - 1;  // last whole sample below hi
    if (hiLast < double(a)) continue;         // no whole sample in the column
    const auto b = SamplePos(std::min(maxSample, hiLast));
    const auto [begin, end] = Overlapping(row, a, b);
    if (begin == end) continue;
    ColumnSummary& s = out[size_t(c)];
    s.Count = uint32_t(end - begin);
    s.First = uint32_t(begin);
    s.Last = uint32_t(end - 1);
    const Item& only = r.Items[begin];
    s.Merged = s.Count > 1 || double(LastOf(r, only) - only.First() + 1) < w;
  }
}

size_t AnnotationRun::Bytes() const {
  // A heap string's bytes (none for one kept in the string itself).
  const auto str = [](const std::string& t) { return t.capacity() > 15 ? t.capacity() + 1 : 0; };
  size_t n = decoderId_.capacity() + decoderName_.capacity();
  n += classes_.capacity() * sizeof(AnnotationClass) + rows_.capacity() * sizeof(RowData);
  for (const AnnotationClass& c : classes_) n += str(c.Id) + str(c.Name);
  for (const RowData& r : rows_) {
    n += str(r.Id) + str(r.Name) + r.Classes.capacity() * sizeof(uint16_t);
    n += r.Items.capacity() * sizeof(Item) + (r.GroupMax.capacity() + r.Long.capacity()) * sizeof(SamplePos);
  }
  n += pool_.capacity() + sets_.capacity() * sizeof(TextSet);
  // The index: a node (its key, value, link and hash) per set, and the buckets.
  n += setIndex_.bucket_count() * sizeof(void*);
  for (const auto& [key, set] : setIndex_) n += sizeof(std::string) + 3 * sizeof(void*) + str(key);
  return n;
}

std::vector<AnnotationKey> InTimeOrder(const AnnotationRun& run) {
  std::vector<AnnotationKey> keys;
  keys.reserve(run.TotalCount());
  for (size_t r = 0; r < run.RowCount(); ++r)
    for (size_t k = 0; k < run.Count(r); ++k) keys.push_back({uint16_t(r), uint32_t(k)});
  // Rows are sorted already and appended row by row: a stable sort by first
  // sample keeps rows and their order for equal starts.
  std::stable_sort(keys.begin(), keys.end(), [&run](const AnnotationKey& a, const AnnotationKey& b) {
    return run.FirstSample(a.Row, a.Index) < run.FirstSample(b.Row, b.Index);
  });
  return keys;
}

// --- AnnotationStore ---

AnnotationStore::RunId AnnotationStore::Add(std::shared_ptr<const AnnotationRun> run, std::string title) {
  Entry e;
  // Ids only count up and are not reused, even after Clear, so a late result for a removed entry
  // cannot land in a newer one.
  e.Id = nextId_++;
  e.Title = std::move(title);
  // Has to come before the move below, which leaves run null.
  if (run) e.HiddenRows.assign(run->RowCount(), false);
  e.Run = std::move(run);
  entries_.push_back(std::move(e));
  ++revision_;
  return entries_.back().Id;
}

bool AnnotationStore::Remove(RunId id) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.Id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  ++revision_;
  return true;
}

void AnnotationStore::Clear() {
  entries_.clear();
  ++generation_;
  ++revision_;
}

void AnnotationStore::NewCapture() {
  // Titles, ids and hidden rows stay for the next decode. Whoever else shares a run keeps it
  // alive.
  for (Entry& e : entries_) e.Run.reset();
  ++generation_;
  ++revision_;
}

bool AnnotationStore::SetRun(RunId id, std::shared_ptr<const AnnotationRun> run, uint64_t generation) {
  Entry* e = FindMutable(id);
  if (e == nullptr || generation != generation_) return false;
  // Hidden rows stay hidden across captures while the decoder keeps them.
  const size_t rows = run ? run->RowCount() : 0;
  e->HiddenRows.resize(std::max(rows, e->HiddenRows.size()), false);
  e->Run = std::move(run);
  e->Note.clear();
  ++revision_;
  return true;
}

bool AnnotationStore::SetNote(RunId id, std::string note) {
  Entry* e = FindMutable(id);
  if (e == nullptr) return false;
  e->Note = std::move(note);
  ++revision_;
  return true;
}

bool AnnotationStore::SetRowHidden(RunId id, size_t row, bool hidden) {
  Entry* e = FindMutable(id);
  // A row the run has, or one it had before this capture's decode came.
  const size_t rows = std::max(e ? e->HiddenRows.size() : 0, e && e->Run ? e->Run->RowCount() : 0);
  // An unknown id gave 0 rows above, so e is not followed when null.
  if (e == nullptr || row >= rows) return false;
  if (e->HiddenRows.size() <= row) e->HiddenRows.resize(row + 1, false);
  e->HiddenRows[row] = hidden;
  ++revision_;
  return true;
}

bool AnnotationStore::RowHidden(RunId id, size_t row) const {
  const Entry* e = Find(id);
  // An unknown entry or a row without a flag counts as shown.
  return e != nullptr && row < e->HiddenRows.size() && e->HiddenRows[row];
}

// The pointer leads into entries_, so it holds only until an entry is added or removed.
const AnnotationStore::Entry* AnnotationStore::Find(RunId id) const {
  for (const Entry& e : entries_)
    if (e.Id == id) return &e;
  return nullptr;
}

AnnotationStore::Entry* AnnotationStore::FindMutable(RunId id) {
  for (Entry& e : entries_)
    if (e.Id == id) return &e;
  return nullptr;
}

}  // namespace zv
