// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Decoded items of any decoder as one model: a run (one decoder with its
// channels and options over one capture) owns its classes, its rows and
// their annotations. An annotation spans its first to last sample, has a
// class, a row, its texts from longest to shortest and, where it carries
// one, a byte value. Texts are pooled: an identical set of texts (a class's
// "Start", the 256 "Data = 0x.." of a byte row) is stored once and shared.
// Plain C++: the decoder pane, the decoded-data table and the command line
// all read the same runs.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/capture.h"

namespace zv {

struct AnnotationClass {
  std::string Id;    // "data", "error", "ack"
  std::string Name;  // "数据"
  bool Error = false;
};

struct AnnotationRow {
  std::string Id;                 // "rx-data"
  std::string Name;               // "RS232: 数据"
  std::vector<uint16_t> Classes;  // the classes it shows
};

// One annotation as a caller reads it.
struct AnnotationRef {
  SamplePos First = 0;
  SamplePos Last = 0;
  uint16_t Class = 0;
  uint16_t Row = 0;
  std::optional<uint8_t> Byte;
  uint32_t Texts = 0;  // text set, see AnnotationRun::Texts
};

// One pixel column's share of a row (see AnnotationRun::Summarize).
struct ColumnSummary {
  uint32_t Count = 0;  // annotations that may touch the column (0: none)
  uint32_t First = 0;  // first and last of them (indexes in the row)
  uint32_t Last = 0;
  bool Merged = false;  // more than one, or one narrower than the column
};

class AnnotationRun {
 public:
  AnnotationRun(std::string decoderId, std::string decoderName);

  const std::string& DecoderId() const { return decoderId_; }
  const std::string& DecoderName() const { return decoderName_; }

  // Classes and rows, defined before annotations are added; their indexes
  // count from 0 in the order they were added.
  uint16_t AddClass(std::string id, std::string name, bool error = false);
  uint16_t AddRow(std::string id, std::string name, std::vector<uint16_t> classes);
  size_t ClassCount() const { return classes_.size(); }
  size_t RowCount() const { return rows_.size(); }
  const AnnotationClass& Class(size_t c) const { return classes_[c]; }
  const AnnotationRow& Row(size_t r) const { return rows_[r]; }
  // The first row showing class c; -1 for none.
  int RowOfClass(uint16_t c) const;

  // The set of texts (longest first; at least one), pooled: the same texts
  // give the same set. Throws std::invalid_argument for no text.
  uint32_t InternTexts(std::span<const std::string_view> texts);
  uint32_t InternTexts(std::initializer_list<std::string_view> texts) {
    return InternTexts(std::span<const std::string_view>(texts.begin(), texts.size()));
  }
  size_t TextCount(uint32_t set) const { return sets_[set].Count; }
  std::string_view Text(uint32_t set, size_t k) const;
  std::string_view LongestText(uint32_t set) const { return Text(set, 0); }
  std::string_view ShortestText(uint32_t set) const { return Text(set, TextCount(set) - 1); }
  // The longest text of the set no wider than `fits` says (a callable
  // taking a string_view); nothing when none fits.
  template <class Fits>
  std::optional<std::string_view> TextThatFits(uint32_t set, Fits&& fits) const {
    for (size_t k = 0; k < TextCount(set); ++k)
      if (fits(Text(set, k))) return Text(set, k);
    return std::nullopt;
  }

  // Adds an annotation, in any order; Finish sorts. Throws
  // std::invalid_argument for a class, row or text set out of range or a
  // last sample before the first.
  void Add(SamplePos first, SamplePos last, uint16_t cls, uint16_t row, uint32_t texts,
           std::optional<uint8_t> byte = std::nullopt);
  void Add(SamplePos first, SamplePos last, uint16_t cls, uint16_t row, std::initializer_list<std::string_view> texts,
           std::optional<uint8_t> byte = std::nullopt) {
    Add(first, last, cls, row, InternTexts(texts), byte);
  }
  // Sorts every row by first sample (stable: equal starts keep the order
  // they were added in) and builds the query tables. Adding after Finish
  // needs another Finish before queries.
  void Finish();
  bool Finished() const { return finished_; }

  size_t Count(size_t row) const { return rows_[row].Items.size(); }
  size_t TotalCount() const;
  AnnotationRef At(size_t row, size_t k) const;
  SamplePos FirstSample(size_t row, size_t k) const { return rows_[row].Items[k].First(); }
  SamplePos LastSample(size_t row, size_t k) const { return LastOf(rows_[row], rows_[row].Items[k]); }

  // Indexes [begin, end) in row `row` of every annotation overlapping
  // samples [a, b]: no annotation outside the range overlaps; inside it an
  // annotation nested in a longer earlier one may end before a (check
  // At(...).Last >= a). Exact for rows whose items do not nest; O(log n).
  std::pair<size_t, size_t> Overlapping(size_t row, SamplePos a, SamplePos b) const;
  // Calls f(k) for every annotation of row `row` overlapping [a, b], in
  // start order.
  template <class F>
  void ForEachOverlapping(size_t row, SamplePos a, SamplePos b, F&& f) const {
    const auto [begin, end] = Overlapping(row, a, b);
    const RowData& r = rows_[row];
    for (size_t k = begin; k < end; ++k)
      if (LastOf(r, r.Items[k]) >= a) f(k);
  }
  // One summary per pixel column: column c covers samples
  // [x0 + c * w, x0 + (c + 1) * w). Costs O(columns * log n) whatever the
  // number of annotations, so a million items draw as fast as ten.
  void Summarize(size_t row, double x0, double w, int columns, std::vector<ColumnSummary>& out) const;

  // Bytes held beyond the texts (for the memory budget).
  size_t BytesPerAnnotation() const { return sizeof(Item) + sizeof(SamplePos) / kGroup + 1; }
  size_t TextBytes() const { return pool_.size(); }  // the pool: each text after its length
  // Every byte the run holds on the heap: its annotations, their query
  // tables, texts, classes and rows (what a stored run costs).
  size_t Bytes() const;
  // Room for n more annotations in row (a source that knows its count
  // spares the growth of the row's table).
  void Reserve(size_t row, size_t n);

 private:
  // An annotation in 20 bytes: its first sample in two halves (so the item
  // packs at 4 bytes), its length (Last - First) when that fits 32 bits, else
  // an index into its row's Long table, its text set, class and byte.
  struct Item {
    uint32_t FirstLo, FirstHi;
    uint32_t Span;  // Last - First; kLongSpan in Flags: index into RowData::Long
    uint32_t Texts;
    uint16_t Class;
    uint16_t Flags;  // the byte (bits 0..7), kHasByte, kLongSpan
    SamplePos First() const { return SamplePos(FirstHi) << 32 | FirstLo; }
  };
  static constexpr uint16_t kHasByte = 0x100, kLongSpan = 0x200;
  // The running maximum of Last is kept for every kGroup-th item only.
  static constexpr size_t kGroup = 16;
  struct RowData : AnnotationRow {
    std::vector<Item> Items;
    // GroupMax[g]: the largest Last of Items[0 .. (g + 1) * kGroup - 1].
    std::vector<SamplePos> GroupMax;
    std::vector<SamplePos> Long;  // the last samples of items whose length passes 32 bits
  };
  SamplePos LastOf(const RowData& r, const Item& i) const {
    return i.First() + ((i.Flags & kLongSpan) != 0 ? r.Long[i.Span] : i.Span);
  }
  // The first index k of row r whose running maximum of Last is >= a.
  size_t FirstEndingFrom(const RowData& r, SamplePos a) const;
  void RebuildGroups(RowData& r);
  // A set's texts lie one after the other in pool_, each after its length
  // (7 bits a byte, the high bit saying another byte follows).
  struct TextSet {
    uint32_t Offset;  // of its first text's length in pool_
    uint32_t Count;
  };
  // The key of a set in setIndex_: each text after its length.
  static std::string SetKey(std::span<const std::string_view> texts);

  std::string decoderId_;
  std::string decoderName_;
  std::vector<AnnotationClass> classes_;
  std::vector<RowData> rows_;
  std::string pool_;
  std::vector<TextSet> sets_;
  // SetKey -> set, while annotations are added; dropped by Finish and made
  // again by the next InternTexts.
  std::unordered_map<std::string, uint32_t> setIndex_;
  bool finished_ = true;
};

// An annotation's place in its run: row and index in the row.
struct AnnotationKey {
  uint16_t Row = 0;
  uint32_t Index = 0;
  bool operator==(const AnnotationKey&) const = default;
};
// Every annotation of a finished run in time order: by first sample, then
// by row, then as added.
std::vector<AnnotationKey> InTimeOrder(const AnnotationRun& run);

// The runs of the window, each with the rows the user hid. The generation
// grows with every new capture: a decode started for an older generation
// is refused when it comes back, so no stale annotations are ever drawn on
// a new capture.
class AnnotationStore {
 public:
  using RunId = uint32_t;
  struct Entry {
    RunId Id = 0;
    std::shared_ptr<const AnnotationRun> Run;  // null until its first decode
    std::string Title;                         // "RS232 (通道1, 115200)"; the run's decoder name when empty
    std::vector<bool> HiddenRows;
    // Why it has no run for this capture ("需要时基"), shown in place of its
    // rows; cleared by the next run.
    std::string Note;
  };

  // A new entry (its decode still to come when run is null).
  RunId Add(std::shared_ptr<const AnnotationRun> run = nullptr, std::string title = {});
  bool Remove(RunId id);
  // Every entry gone.
  void Clear();
  // A new capture: every entry's annotations dropped, generation + 1.
  void NewCapture();
  uint64_t Generation() const { return generation_; }
  // Grows with every change of what is shown (views compare it).
  uint64_t Revision() const { return revision_; }

  // The result of a decode started at `generation`; false (and nothing
  // changed) when the capture has changed since or the entry is gone.
  bool SetRun(RunId id, std::shared_ptr<const AnnotationRun> run, uint64_t generation);
  // The entry's note (see Entry::Note); false when it is gone.
  bool SetNote(RunId id, std::string note);
  bool SetRowHidden(RunId id, size_t row, bool hidden);
  bool RowHidden(RunId id, size_t row) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* Find(RunId id) const;

 private:
  Entry* FindMutable(RunId id);
  std::vector<Entry> entries_;
  RunId nextId_ = 1;
  uint64_t generation_ = 1;
  uint64_t revision_ = 1;
};

}  // namespace zv
