// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/match_marks.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "decoders/annotation_layout.h"
#include "model/plot_model.h"

namespace zv {

MatchMarks::MatchMarks(const TableMatches& m) {
  marks_.reserve(m.Count());
  for (size_t i = 0; i < m.Count(); ++i) {
    const AnnotationRef s = m.Span(i);
    marks_.push_back({m.RunOf(i).Id, m.At(i).Row, s.First, s.Last});
    longest_ = std::max(longest_, s.Last - s.First);
  }
  std::sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) {
    return std::tie(a.Id, a.Row, a.First) < std::tie(b.Id, b.Row, b.First);
  });
}

void MatchMarks::Paint(QPainter& p, QRect area, AnnotationStore::RunId id, uint16_t row, const PlotAxis& x) const {
  if (marks_.empty() || x.Span <= 0) return;
  // Marks starting from the longest span before the view to its end.
  const double lo = std::max(0.0, std::floor(x.Min) - double(longest_));
  auto key = [](const Mark& m) { return std::make_tuple(m.Id, m.Row, double(m.First)); };
  auto begin = std::lower_bound(marks_.begin(), marks_.end(), std::make_tuple(id, row, lo),
                                [&](const Mark& m, const auto& k) { return key(m) < k; });
  auto end = std::upper_bound(marks_.begin(), marks_.end(), std::make_tuple(id, row, x.Max()),
                              [&](const auto& k, const Mark& m) { return k < key(m); });
  static const QColor kFrame(255, 255, 0);
  // Spans all narrower than a column: those starting in a framed column end
  // inside it, so the scan skips to the next column at once.
  const double perColumn = x.Span / std::max(1, area.width());
  const bool narrow = double(longest_) + 1 < perColumn;
  int drawnTo = -1;  // the last column framed
  for (auto it = begin; it < end; ++it) {
    if (double(it->Last) + 1 < x.Min) continue;
    const int x0 = int(std::floor(PaneX(double(it->First), x.Min, x.Span, area.width())));
    const int x1 = std::max(x0 + 2, int(std::ceil(PaneX(double(it->Last) + 1, x.Min, x.Span, area.width()))));
    if (x1 <= drawnTo) {
      if (narrow) {
        const double next = x.Min + double(drawnTo) * perColumn;
        it = std::lower_bound(it + 1, end, next, [](const Mark& m, double s) { return double(m.First) < s; }) - 1;
      }
      continue;
    }
    // A 2-pixel frame out of filled bars (no stroking: thousands in sight
    // cost little).
    const int from = std::max(x0, drawnTo), top = area.top(), h = area.height();
    const int left = area.left() + from, w = x1 - from;
    p.fillRect(left, top, w, 2, kFrame);
    p.fillRect(left, top + h - 2, w, 2, kFrame);
    p.fillRect(left, top, std::min(2, w), h, kFrame);
    p.fillRect(left + w - std::min(2, w), top, std::min(2, w), h, kFrame);
    drawnTo = x1;
  }
}

}  // namespace zv
