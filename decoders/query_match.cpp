// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The query's matcher: each row of each run on its own, its matches as
// spans of indexes, sorted and merged at the end.
#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include "decoders/query.h"
#include "decoders/query_node.h"
#include "decoders/text_match.h"

namespace zv {

namespace {

using Node = QueryNode;

// Answers a parsed query in two ways: Matches lists the spans a node selects in one row, and Holds
// tells whether a node is true of a span already found. An And filters the list of one side
// through Holds of the other, and a Not tries Holds on each single annotation. FindMatches checks
// the time base, gives every searched row a matcher of its own, whose cached bytes and class table
// end with that row, and orders the collected spans by time. SelectedBy turns such a list back
// into one flag per annotation.
struct Span {
  uint32_t First;
  uint32_t Last;
  bool operator==(const Span&) const = default;
  bool operator<(const Span& o) const { return First != o.First ? First < o.First : Last < o.Last; }
};
using Spans = std::vector<Span>;

char Lower(char c) { return AsciiLower(c); }

// Only a is folded; lowered must already be in lower case, as QueryNode::Value is. An upper-case
// letter in it would match nothing.
bool EqualNoCase(std::string_view a, std::string_view lowered) {
  if (a.size() != lowered.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != lowered[i]) return false;
  return true;
}

bool Compare(uint64_t v, Node::Cmp op, uint64_t n) {
  switch (op) {
    case Node::Cmp::Lt: return v < n;
    case Node::Cmp::Le: return v <= n;
    case Node::Cmp::Gt: return v > n;
    case Node::Cmp::Ge: return v >= n;
    case Node::Cmp::Eq: return v == n;
  }
  return false;
}

// Both lists must be in Span order, which every branch of Matches keeps. A span in both comes out
// once: {1,1},{3,4} with {3,4},{5,5} gives {1,1},{3,4},{5,5}.
Spans Union(const Spans& a, const Spans& b) {
  Spans u;
  u.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
  return u;
}

// One row of one run.
class RowMatcher {
 public:
  RowMatcher(const AnnotationRun& run, uint16_t row, const SampleRate& rate)
      : run_(run), row_(row), rate_(rate), n_(uint32_t(run.Count(row))) {}

  Spans Matches(const Node& q) {
    switch (q.What) {
      case Node::Kind::Or: return Union(Matches(*q.Args[0]), Matches(*q.Args[1]));
      case Node::Kind::And: {
        // For `0x50 0x00 && row:data` the left side gives spans of two or more annotations, kept
        // when their first is in the row. The right side gives single annotations, none of which
        // is the whole sequence, so its half of the union is empty.
        Spans a = Keep(Matches(*q.Args[0]), *q.Args[1]);
        if (q.Single) return a;  // both sides give the annotations both hold for
        return Union(a, Keep(Matches(*q.Args[1]), *q.Args[0]));
      }
      case Node::Kind::Not: {
        Spans s;
        // Only single annotations are tried, so for a sequence of two or more bytes this gives the
        // entire row, even the annotations inside an occurrence.
        for (uint32_t k = 0; k < n_; ++k)
          if (!Holds(*q.Args[0], {k, k})) s.push_back({k, k});
        return s;
      }
      case Node::Kind::Bytes: return Occurrences(q.Value);
      case Node::Kind::Row:
      case Node::Kind::Decoder:
        // Row and decoder are the same for the whole row, so one test can rule it out. Index 0 is
        // not read for these kinds, so an empty row is no problem.
        if (!Test(q, 0)) return {};
        [[fallthrough]];
      default: {
        Spans s;
        for (uint32_t k = 0; k < n_; ++k)
          if (Test(q, k)) s.push_back({k, k});
        return s;
      }
    }
  }

 private:
  // Removing keeps the order of the rest, so the result can still go into Union.
  Spans Keep(Spans s, const Node& q) {
    s.erase(std::remove_if(s.begin(), s.end(), [&](const Span& m) { return !Holds(q, m); }), s.end());
    return s;
  }

  bool Holds(const Node& q, Span m) {
    switch (q.What) {
      case Node::Kind::Or: return Holds(*q.Args[0], m) || Holds(*q.Args[1], m);
      case Node::Kind::And: return Holds(*q.Args[0], m) && Holds(*q.Args[1], m);
      case Node::Kind::Not: return !Holds(*q.Args[0], m);
      case Node::Kind::Bytes: return IsOccurrence(q.Value, m);
      default: return Test(q, m.First);
    }
  }

  // A field test or a range on annotation k.
  bool Test(const Node& q, uint32_t k) {
    switch (q.What) {
      case Node::Kind::Row: {
        const AnnotationRow& r = run_.Row(row_);
        return EqualNoCase(r.Id, q.Value) || EqualNoCase(r.Name, q.Value);
      }
      case Node::Kind::Decoder:
        return EqualNoCase(run_.DecoderId(), q.Value) || EqualNoCase(run_.DecoderName(), q.Value);
      case Node::Kind::Class: {
        // The names are compared once per term and row, then looked up by class number. The key is
        // the node's address, so the query tree must stay alive while the matcher is in use.
        std::vector<char>& ok = classes_[&q];
        if (ok.empty()) {
          for (size_t c = 0; c < run_.ClassCount(); ++c)
            ok.push_back(EqualNoCase(run_.Class(c).Id, q.Value) || EqualNoCase(run_.Class(c).Name, q.Value));
        }
        return ok[run_.At(row_, k).Class] != 0;
      }
      case Node::Kind::TextHas:
      case Node::Kind::TextIs: {
        const uint32_t set = run_.At(row_, k).Texts;
        for (size_t t = 0; t < run_.TextCount(set); ++t) {
          const std::string_view text = run_.Text(set, t);
          if (q.What == Node::Kind::TextHas ? ContainsNoCase(text, q.Value) : EqualNoCase(text, q.Value)) return true;
        }
        return false;
      }
      case Node::Kind::Sample: return Compare(run_.FirstSample(row_, k), q.Op, q.Number);
      case Node::Kind::Time: return Compare(rate_.TimePs(run_.FirstSample(row_, k)), q.Op, q.Number);
      default: return false;
    }
  }

  // The row's bytes and the annotation each came from.
  void TakeBytes() {
    if (bytesTaken_) return;
    bytesTaken_ = true;
    // bytes_[i] came from annotation from_[i]. Annotations 0x50, ACK, 0x00 give two bytes and
    // from_ {0, 2}, so the sequence 0x50 0x00 becomes the span {0, 2} with the ACK inside.
    for (uint32_t k = 0; k < n_; ++k) {
      const AnnotationRef a = run_.At(row_, k);
      if (!a.Byte) continue;
      bytes_.push_back(char(*a.Byte));
      from_.push_back(k);
    }
  }

  Spans Occurrences(const std::string& seq) {
    TakeBytes();
    Spans s;
    const std::boyer_moore_horspool_searcher search(seq.begin(), seq.end());
    for (auto it = bytes_.begin();;) {
      it = std::search(it, bytes_.end(), search);
      if (it == bytes_.end()) return s;
      const size_t at = size_t(it - bytes_.begin());
      s.push_back({from_[at], from_[at + seq.size() - 1]});
      // Steps on by one byte, not by the whole sequence, so that overlapping occurrences are
      // found: AA AA occurs in AA AA AA at 0 and at 1.
      ++it;
    }
  }

  // Whether m is exactly an occurrence of seq: its first and last
  // annotations carry a byte, and its bytes are seq.
  bool IsOccurrence(const std::string& seq, Span m) {
    if (!run_.At(row_, m.Last).Byte) return false;
    size_t i = 0;
    for (uint32_t k = m.First; k <= m.Last; ++k) {
      const std::optional<uint8_t> b = run_.At(row_, k).Byte;
      if (!b) {
        if (k == m.First) return false;
        continue;
      }
      // The length is checked first: a span with more bytes than seq must fail before seq[i] is
      // read.
      if (i == seq.size() || char(*b) != seq[i]) return false;
      ++i;
    }
    return i == seq.size();
  }

  const AnnotationRun& run_;
  const uint16_t row_;
  const SampleRate& rate_;
  const uint32_t n_;
  bool bytesTaken_ = false;
  std::string bytes_;
  std::vector<uint32_t> from_;
  std::unordered_map<const Node*, std::vector<char>> classes_;
};

}  // namespace

void Query::CheckTimeBase(const SampleRate& rate) const {
  if (timeAt_ != 0 && !rate.HasTimeBase())
    throw QueryError(
        timeAt_, {"the capture has no time base (external clock): use sample", "外部时钟的采集没有时间，请用sample"});
}

std::vector<QueryMatch> FindMatches(const Query& q, std::span<const AnnotationRun* const> runs, const SampleRate& rate,
                                    const QueryRows& rows) {
  q.CheckTimeBase(rate);
  std::vector<QueryMatch> all;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    for (size_t row = 0; row < runs[r]->RowCount(); ++row) {
      if (rows && !rows(r, row)) continue;
      RowMatcher m(*runs[r], uint16_t(row), rate);
      for (const Span& s : m.Matches(q.Root())) all.push_back({r, uint16_t(row), s.First, s.Last});
    }
  }
  // Run, row and indexes break ties between matches starting at the same sample; std::sort is not
  // stable, so without them their order would be unspecified.
  auto key = [&](const QueryMatch& m) {
    return std::make_tuple(runs[m.Run]->FirstSample(m.Row, m.First), m.Run, m.Row, m.First, m.Last);
  };
  std::sort(all.begin(), all.end(), [&](const QueryMatch& a, const QueryMatch& b) { return key(a) < key(b); });
  return all;
}

std::vector<std::vector<bool>> SelectedBy(const std::vector<QueryMatch>& matches, const AnnotationRun& r,
                                          uint32_t run) {
  std::vector<std::vector<bool>> sel(r.RowCount());
  for (size_t row = 0; row < r.RowCount(); ++row) sel[row].assign(r.Count(row), false);
  for (const QueryMatch& m : matches) {
    // Run is the position in the list given to FindMatches, so run must be counted the same way.
    // Rows and indexes beyond r are ignored.
    if (m.Run != run || m.Row >= sel.size()) continue;
    for (uint32_t k = m.First; k <= m.Last && k < sel[m.Row].size(); ++k) sel[m.Row][k] = true;
  }
  return sel;
}

}  // namespace zv
