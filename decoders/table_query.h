// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A query's matches among the decoded-data table's shown lines: how many,
// stepping from one to the next round the end, the lines each selects and
// the samples it spans. Plain C++ under the table dock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoders/annotation_table.h"
#include "decoders/query.h"

namespace zv {

class TableMatches {
 public:
  // The matches of q in the rows the table shows. Throws QueryError (a time
  // range without a time base).
  TableMatches(const AnnotationTable& table, const Query& q, const SampleRate& rate);

  size_t Count() const { return matches_.size(); }
  const QueryMatch& At(size_t m) const { return matches_[m]; }
  // The run of match m, as the table holds it.
  const AnnotationTable::RunInfo& RunOf(size_t m) const;
  // The table line of match m's first annotation.
  long FirstLine(size_t m) const { return long(LineOf(matches_[m], matches_[m].First)); }
  // Every line match m selects, ascending.
  std::vector<long> Lines(size_t m) const;
  // Its first sample and the last sample of any of its annotations.
  AnnotationRef Span(size_t m) const;

  // The match to go to from match `current` (-1: none) shown at line
  // `line`: the next (previous) one in table order, round the end; from a
  // line no match starts at, the first starting after it (before it). -1
  // when there are none.
  long Next(long line, long current, bool forward) const;

 private:
  uint32_t LineOf(const QueryMatch& m, uint32_t k) const { return lineOf_[m.Run][m.Row][k]; }

  const AnnotationTable& table_;
  std::vector<QueryMatch> matches_;                         // in the order of their first lines
  std::vector<std::vector<std::vector<uint32_t>>> lineOf_;  // run, row, index -> line
};

}  // namespace zv
