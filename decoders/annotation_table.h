// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoded-data table: every annotation of every run in the store, in
// time order, with its columns as text (time, sample, decoder, row, text,
// hex, ASCII), a filter by run and row, a search and the CSV and text
// exports. Plain C++ under the table dock's model.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decoders/annotations.h"
#include "model/sample_rate.h"

namespace zv {

class AnnotationTable {
 public:
  enum Column { kTime, kSample, kDecoder, kRow, kText, kHex, kAscii, kColumns };
  static const char* ColumnTitle(int c);

  struct Line {
    uint32_t Run;  // index into the runs taken from the store
    uint16_t Row;
    uint32_t Index;  // in its row
  };

  // Takes the store's runs (kept alive here) and lists their annotations
  // in time order; the filter is kept where its run is still there.
  void Build(const AnnotationStore& store);
  // Only run `id` (nothing: all), only its row `row` (nothing: all rows).
  void SetFilter(std::optional<AnnotationStore::RunId> id, std::optional<uint16_t> row);

  size_t Size() const { return shown_.size(); }
  const Line& At(size_t i) const { return all_[shown_[i]]; }
  const AnnotationRun& RunOf(const Line& l) const { return *runs_[l.Run].Run; }
  AnnotationRef Ref(size_t i) const { return RunOf(At(i)).At(At(i).Row, At(i).Index); }
  // The run's entry id of line i.
  AnnotationStore::RunId RunIdOf(size_t i) const { return runs_[At(i).Run].Id; }
  // Runs in the table: id and title.
  struct RunInfo {
    AnnotationStore::RunId Id;
    std::string Title;
    std::shared_ptr<const AnnotationRun> Run;
  };
  const std::vector<RunInfo>& Runs() const { return runs_; }

  // Column c of line i; the time in the capture's unit from the time
  // origin (empty without a sample period), hex and ASCII empty where the
  // annotation stands for no byte (AnnotationByte).
  std::string Cell(size_t i, int c, const SampleRate& rate) const;
  // The sample times count from (TimeOrigin of the window; 0 at first).
  void SetTimeOrigin(int64_t origin) { origin_ = origin; }
  int64_t TimeOrigin() const { return origin_; }

  // The next line after `from` (before it, backwards) that matches, round
  // the end; -1 for none. A query "0x5A" (one or two hex digits) matches
  // the lines carrying that byte (AnnotationByte) and those whose texts
  // hold it as a number ("Address: 0x5A"); any other query is found in a
  // line's texts, ignoring the case of ASCII letters. An empty query
  // matches nothing.
  long Find(std::string_view query, long from, bool forward) const;

  // The shown lines with a header line: the columns, then the end sample
  // and start and end in seconds from the time origin as plain numbers
  // ("0.00010214"; empty without a time base). CSV: UTF-8 with its
  // byte-order mark (decoders' texts hold any character; the mark makes
  // spreadsheet programs read it as UTF-8), RFC 4180 quoting, CRLF. Text:
  // tab-separated, UTF-8, LF; control characters as the visible
  // escapes of OneLine: "\t", "\n", "\x1b".
  std::string Csv(const SampleRate& rate) const;
  std::string Text(const SampleRate& rate) const;
  // Line i as the text export writes it (the clipboard's copy of a line).
  std::string LineText(size_t i, const SampleRate& rate) const;

 private:
  std::vector<std::string> ExportFields(size_t i, const SampleRate& rate) const;

  std::vector<RunInfo> runs_;
  std::vector<Line> all_;
  std::vector<uint32_t> shown_;  // indexes into all_
  std::optional<AnnotationStore::RunId> filterRun_;
  std::optional<uint16_t> filterRow_;
  int64_t origin_ = 0;
};

// The byte an annotation stands for: the one it carries (the built-in
// decoders), else that of a text that is one hex byte ("5A", "0x5A": the
// data of sigrok's uart, spi and i2c, a modbus field); nothing otherwise.
std::optional<uint8_t> AnnotationByte(const AnnotationRun& run, const AnnotationRef& a);

// "0x5A", "0X5a", "0x7": the byte; anything else: nothing.
std::optional<uint8_t> HexByteQuery(std::string_view q);

}  // namespace zv
