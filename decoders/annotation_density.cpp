// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotation_density.h"

#include <algorithm>

namespace zv {

namespace {

// Annotations a column may hold whose classes are each looked at.
constexpr uint32_t kLookedAt = 8;

bool ErrorRow(const AnnotationRun& run, size_t row) {
  const AnnotationRow& r = run.Row(row);
  // all_of is true for an empty list, so without the first test a row that has no classes would
  // count as an error row and flag each column it touches.
  return !r.Classes.empty() &&
         std::all_of(r.Classes.begin(), r.Classes.end(), [&](uint16_t c) { return run.Class(c).Error; });
}

}  // namespace

void AnnotationDensity(const AnnotationStore& store, SamplePos length, int columns, std::vector<uint32_t>& count,
                       std::vector<uint8_t>& error) {
  // Both outputs are sized before the early return: no columns gives two empty vectors, a length
  // of 0 gives zeros in each column.
  count.assign(size_t(std::max(columns, 0)), 0);
  error.assign(count.size(), 0);
  if (columns <= 0 || length == 0) return;
  const double w = double(length) / columns;
  std::vector<ColumnSummary> sums;
  for (const AnnotationStore::Entry& e : store.Entries()) {
    if (!e.Run) continue;
    const AnnotationRun& run = *e.Run;
    for (size_t row = 0; row < run.RowCount(); ++row) {
      if (store.RowHidden(e.Id, row) || run.Count(row) == 0) continue;
      const bool errorRow = ErrorRow(run, row);
      run.Summarize(row, 0, w, columns, sums);
      for (int c = 0; c < columns; ++c) {
        const ColumnSummary& s = sums[size_t(c)];
        if (s.Count == 0) continue;
        // Counts add up over the rows and runs that are not hidden, so a column's figure is a sum
        // and not the peak of one row.
        count[size_t(c)] += s.Count;
        if (errorRow) {
          error[size_t(c)] = 1;
        } else if (!error[size_t(c)] && s.Count <= kLookedAt) {
          // Only a row of mixed classes gets here, and First to Last is inclusive. A column with
          // more than kLookedAt in such a row keeps the flag it had, which bounds the class
          // look-ups.
          for (uint32_t k = s.First; k <= s.Last; ++k)
            if (run.Class(run.At(row, k).Class).Error) error[size_t(c)] = 1;
        }
      }
    }
  }
}

}  // namespace zv
