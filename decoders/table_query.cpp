// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/table_query.h"

#include <algorithm>

namespace zv {

namespace {
// Finds a query's matches among a table's lines and keeps them ordered by the line their first
// annotation is on. The constructor builds a map from run, row and index to line, which the other
// methods use to list a match's lines and to step between matches. The table is held by reference,
// so it must outlive this object.
constexpr uint32_t kNotShown = UINT32_MAX;
}

TableMatches::TableMatches(const AnnotationTable& table, const Query& q, const SampleRate& rate) : table_(table) {
  const std::vector<AnnotationTable::RunInfo>& runs = table.Runs();
  lineOf_.resize(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    lineOf_[r].resize(runs[r].Run->RowCount());
    for (size_t row = 0; row < runs[r].Run->RowCount(); ++row)
      lineOf_[r][row].assign(runs[r].Run->Count(row), kNotShown);
  }
  // A row counts as shown once one of its annotations has a line.
  std::vector<std::vector<bool>> shown(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) shown[r].assign(runs[r].Run->RowCount(), false);
  for (size_t i = 0; i < table.Size(); ++i) {
    const AnnotationTable::Line& l = table.At(i);
    lineOf_[l.Run][l.Row][l.Index] = uint32_t(i);
    shown[l.Run][l.Row] = true;
  }
  std::vector<const AnnotationRun*> ptrs;
  ptrs.reserve(runs.size());
  for (const AnnotationTable::RunInfo& r : runs) ptrs.push_back(r.Run.get());
  matches_ = FindMatches(q, ptrs, rate, [&](size_t run, size_t row) { return bool(shown[run][row]); });
  // The halving search in Next relies on this order.
  std::stable_sort(matches_.begin(), matches_.end(),
                   [&](const QueryMatch& a, const QueryMatch& b) { return LineOf(a, a.First) < LineOf(b, b.First); });
}

const AnnotationTable::RunInfo& TableMatches::RunOf(size_t m) const { return table_.Runs()[matches_[m].Run]; }

std::vector<long> TableMatches::Lines(size_t m) const {
  const QueryMatch& q = matches_[m];
  std::vector<long> lines;
  for (uint32_t k = q.First; k <= q.Last; ++k) lines.push_back(long(LineOf(q, k)));
  std::sort(lines.begin(), lines.end());
  return lines;
}

AnnotationRef TableMatches::Span(size_t m) const {
  const QueryMatch& q = matches_[m];
  const AnnotationRun& run = *RunOf(m).Run;
  AnnotationRef a = run.At(q.Row, q.First);
  // The maximum keeps an annotation that ends early from shortening the span.
  for (uint32_t k = q.First + 1; k <= q.Last; ++k) a.Last = std::max(a.Last, run.LastSample(q.Row, k));
  return a;
}

long TableMatches::Next(long line, long current, bool forward) const {
  const long n = long(matches_.size());
  if (n == 0) return -1;
  // Stepping by match number reaches matches that share a first line. With 3 matches, backward
  // from 0 gives (0 + 3 - 1) % 3 = 2.
  if (current >= 0 && current < n && FirstLine(size_t(current)) == line)
    return forward ? (current + 1) % n : (current + n - 1) % n;
  // The first match starting after the line (forward), the last before it.
  long lo = 0, hi = n;
  while (lo < hi) {
    const long mid = (lo + hi) / 2;
    if (forward ? FirstLine(size_t(mid)) <= line : FirstLine(size_t(mid)) < line) lo = mid + 1;
    else hi = mid;
  }
  if (forward) return lo == n ? 0 : lo;
  return lo == 0 ? n - 1 : lo - 1;
}

}  // namespace zv
