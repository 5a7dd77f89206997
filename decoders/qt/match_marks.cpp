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
  p.save();
  p.setPen(QPen(QColor(255, 255, 0), 2));
  p.setBrush(Qt::NoBrush);
  int drawnTo = -1;  // the last column framed
  for (auto it = begin; it < end; ++it) {
    if (double(it->Last) + 1 < x.Min) continue;
    const int x0 = int(std::floor(PaneX(double(it->First), x.Min, x.Span, area.width())));
    const int x1 = std::max(x0 + 2, int(std::ceil(PaneX(double(it->Last) + 1, x.Min, x.Span, area.width()))));
    if (x1 <= drawnTo) continue;
    const int from = std::max(x0, drawnTo);
    p.drawRect(QRect(area.left() + from, area.top() + 1, x1 - from, area.height() - 2));
    drawnTo = x1;
  }
  p.restore();
}

}  // namespace zv
