// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A query over decoded data, shared by the decoded-data table's search box
// and `zorvane-cli decode … --find`. Terms:
//
//   0x50 0x00 "AT+"     a byte sequence: consecutive byte-carrying
//                       annotations of one row (annotations without a byte
//                       between them, an I2C ACK, are skipped and belong to
//                       the match); bytes and strings side by side join up
//   row:data  class:nack  decoder:i2c
//                       the row, class or decoder, by id or name (ASCII case
//                       ignored; a value with blanks in quotes)
//   text~"ACK"  text:"Start"
//                       a text of the annotation contains / equals the value
//   t>1.5ms  sample>=1000
//                       the annotation's first sample, as time from sample 0
//                       (s, ms, us, ns, ps) or as sample number; < <= > >= =
//   ACK                 any other word: text~ACK
//   a && b, a || b, !a, ( )   (&& binds closer than ||)
//
// A match is a span of annotations of one row; it selects all of them. A
// byte sequence matches where it occurs (overlapping occurrences each), any
// other term each annotation it holds for. `a && b` keeps the matches of
// either side the other side holds for; a test holds for a span when it
// holds for its first annotation, a sequence when the span is exactly one of
// its occurrences. `!a` matches every annotation a does not hold for.
//
// Plain C++ (no Qt): the window and the command line read the same runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "decoders/annotations.h"
#include "model/errors.h"
#include "model/sample_rate.h"

namespace zv {

// A query that does not read: where (the character, counting from 1, in
// Unicode characters) and what, in both languages:
// "query error at character 7: expected ')'" / "解析错误：第7个字符：缺少')'".
class QueryError : public std::runtime_error {
 public:
  QueryError(size_t position, const Said& what);
  size_t Position() const { return position_; }
  const Said& Text() const { return text_; }

 private:
  size_t position_;
  Said text_;
};

struct QueryNode;

class Query {
 public:
  // The query language; throws QueryError.
  static Query Parse(std::string_view text);
  // What a search box takes: the language, or, when the text does not read
  // as it and uses none of its operators (&&, ||, a field test, a range),
  // the whole text as a text search ("Chip erase (CE)", "Data = 0x5A").
  // Throws QueryError for a text that uses them and does not read.
  static Query ParseSearch(std::string_view text);

  // The character a time range starts at (counting from 1); 0 for none.
  // Matching it needs a time base.
  size_t TimeAt() const { return timeAt_; }
  // Throws QueryError at the time range when the query has one and rate no
  // time base (the external clock).
  void CheckTimeBase(const SampleRate& rate) const;
  const QueryNode& Root() const { return *root_; }

 private:
  std::shared_ptr<const QueryNode> root_;
  size_t timeAt_ = 0;
};

// One match: annotations First..Last (indexes, inclusive) of row Row of
// runs[Run].
struct QueryMatch {
  uint32_t Run = 0;
  uint16_t Row = 0;
  uint32_t First = 0;
  uint32_t Last = 0;
  bool operator==(const QueryMatch&) const = default;
};

// Whether the rows of a run are searched (nothing: all).
using QueryRows = std::function<bool(size_t run, size_t row)>;

// Every match of q over the finished runs, ordered by the first sample of
// their first annotation (then run, row, index). Throws QueryError for a
// time range when rate has no time base.
std::vector<QueryMatch> FindMatches(const Query& q, std::span<const AnnotationRun* const> runs, const SampleRate& rate,
                                    const QueryRows& rows = {});

// The annotations of run `run` that matches select, row by row.
std::vector<std::vector<bool>> SelectedBy(const std::vector<QueryMatch>& matches, const AnnotationRun& r, uint32_t run);

}  // namespace zv
