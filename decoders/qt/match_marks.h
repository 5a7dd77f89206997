// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The table search's matches drawn in the decoder pane: a yellow frame
// round each match's span in its row, matches narrower than a pixel merged
// into one frame per column. Costs the matches in sight (found by their
// first samples), not all of them.
#include <QRect>
#include <vector>

#include "decoders/annotations.h"
#include "decoders/table_query.h"

class QPainter;

namespace zv {

class PlotAxis;

class MatchMarks {
 public:
  MatchMarks() = default;
  explicit MatchMarks(const TableMatches& m);
  size_t Size() const { return marks_.size(); }

  // The marks of row `row` of run `id` in `area`, on the X axis x.
  void Paint(QPainter& p, QRect area, AnnotationStore::RunId id, uint16_t row, const PlotAxis& x) const;

 private:
  struct Mark {
    AnnotationStore::RunId Id;
    uint16_t Row;
    SamplePos First;
    SamplePos Last;
  };
  std::vector<Mark> marks_;  // by run, row, first sample
  SamplePos longest_ = 0;    // the longest span, in samples
};

}  // namespace zv
