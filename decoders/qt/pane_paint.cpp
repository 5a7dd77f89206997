// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder pane's pixels: the rows' labels, boxes in class colours and
// merged marks, a note in place of an entry's rows, the keyboard's item and
// the plot's marker lines through them.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "decoders/qt/decoder_pane.h"
#include "model/plot_model.h"

namespace zv {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QColor ToQColor(TColor c) { return QColor(Red(c), Green(c), Blue(c)); }

}  // namespace

QColor AnnotationColor(const AnnotationRun& run, uint16_t c) {
  if (c < run.ClassCount() && run.Class(c).Error) return QColor(255, 0, 0);
  static const QColor kPalette[] = {QColor(96, 160, 255),  QColor(255, 200, 60), QColor(120, 220, 120),
                                    QColor(200, 140, 255), QColor(80, 220, 220), QColor(255, 150, 80),
                                    QColor(230, 230, 230), QColor(180, 200, 90)};
  return kPalette[c % (sizeof kPalette / sizeof kPalette[0])];
}

namespace {

void PaintRow(QPainter& p, const AnnotationRun& run, uint16_t row, QRect area, const PlotAxis& x, RowLayout& layout) {
  const QFontMetrics fm(p.font());
  const int h = area.height() - 4;
  const std::vector<PaneItem>& items = layout.LayOut(run, row, x.Min, x.Span, area.width());
  for (size_t k = 0; k < items.size(); ++k) {
    const PaneItem& it = items[k];
    const AnnotationRef a = run.At(row, it.Index);
    const QColor c = AnnotationColor(run, a.Class);
    QRect r(area.left() + it.X0, area.top() + 2, it.X1 - it.X0 + 1, h);
    if (it.Mark) {
      // Merged items: a dark bar with a line of their first class's colour.
      p.fillRect(r, c.darker(160));
      p.fillRect(r.adjusted(0, h / 2 - 1, 0, -(h / 2 - 1)), c);
      continue;
    }
    // A box touching the next item ends a pixel before it, so a run of
    // items reads as items (one at least 3 pixels wide).
    if (k + 1 < items.size() && items[k + 1].X0 <= it.X1 + 1 && items[k + 1].X0 - 2 >= it.X0 + 2)
      r.setRight(area.left() + items[k + 1].X0 - 2);
    p.fillRect(r, c);
    // The text keeps to what the next item leaves of the box.
    if (k + 1 < items.size()) r.setRight(std::min(r.right(), area.left() + items[k + 1].X0 - 1));
    if (r.width() < 6) continue;
    const int room = r.width() - 4;
    const std::optional<std::string_view> t =
        run.TextThatFits(a.Texts, [&](std::string_view s) { return fm.horizontalAdvance(Q(s)) <= room; });
    p.setPen(Qt::black);
    if (t) {
      p.drawText(r, Qt::AlignCenter, Q(*t));
    } else if (room >= fm.horizontalAdvance("W…")) {
      // None fits: the shortest, elided, rather than cut.
      p.drawText(r, Qt::AlignCenter, fm.elidedText(Q(run.ShortestText(a.Texts)), Qt::ElideRight, room));
    }
  }
}

void PaintMarkers(QPainter& p, const PlotModel& m, int left, int width, int height) {
  for (int ch :
       {PlotModel::kTriggerLine, PlotModel::kCursor1Line, PlotModel::kCursor2Line, PlotModel::kMoveCursorLine}) {
    const PlotChannel& c = m.Channel[size_t(ch)];
    if (!c.Visible || c.Empty()) continue;
    const double px = std::floor(PaneX(c.MinX(), m.XAxis.Min, m.XAxis.Span, width));
    if (px < 0 || px >= width) continue;
    p.setPen(QPen(ToQColor(c.Color), 1));
    p.drawLine(QPointF(left + px + 0.5, 0), QPointF(left + px + 0.5, height));
  }
  // The named markers, dashed as on the plot.
  for (const PlotMark& mark : m.Marks) {
    const double px = std::floor(PaneX(mark.X, m.XAxis.Min, m.XAxis.Span, width));
    if (px < 0 || px >= width) continue;
    p.setPen(QPen(ToQColor(mark.Color), mark.Selected ? 2 : 1, mark.Selected ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(QPointF(left + px + 0.5, 0), QPointF(left + px + 0.5, height));
  }
}

}  // namespace

void PaintAnnotationRows(QPainter& p, QSize size, int left, int width, const PlotModel& plot,
                         const AnnotationStore& store, RowLayout& layout,
                         const std::vector<DecoderPane::ShownRow>& rows, int first,
                         std::optional<DecoderPane::Hit> focus, const MatchMarks* marks) {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  const int rowHeight = DecoderPane::kRowHeight;
  for (size_t k = size_t(std::max(0, first)); k < rows.size(); ++k) {
    const int top = (int(k) - first) * rowHeight;
    if (top >= size.height()) break;
    const DecoderPane::ShownRow& r = rows[k];
    const AnnotationStore::Entry* e = store.Find(r.Id);
    if (e == nullptr) continue;
    const bool focused = focus && focus->Where.Id == r.Id && focus->Where.Row == r.Row;
    const QRect label(4, top, left - 8, rowHeight);
    const QRect area(left, top, width, rowHeight);
    p.setPen(Qt::white);
    if (focused) p.fillRect(QRect(0, top, left, rowHeight).adjusted(0, 1, 0, -1), QColor(40, 60, 100));
    p.fillRect(area.adjusted(0, 1, 0, -1), QColor(24, 24, 24));
    if (!e->Run) {
      p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, Q(e->Title));
      p.setPen(QColor(255, 200, 60));
      p.drawText(area.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Q(e->Note));
      continue;
    }
    const std::string name =
        r.Collapsed ? "▸ " + (e->Title.empty() ? e->Run->DecoderName() : e->Title) : e->Run->Row(r.Row).Name;
    p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(Q(name), Qt::ElideRight, label.width()));
    p.setClipRect(area);
    PaintRow(p, *e->Run, r.Row, area, plot.XAxis, layout);
    if (marks) marks->Paint(p, area, e->Id, r.Row, plot.XAxis);
    if (focused && focus->Index < e->Run->Count(r.Row)) {
      // The keyboard's item: a frame round it.
      const double x0 = PaneX(double(e->Run->FirstSample(r.Row, focus->Index)), plot.XAxis.Min, plot.XAxis.Span, width);
      const double x1 =
          PaneX(double(e->Run->LastSample(r.Row, focus->Index)) + 1, plot.XAxis.Min, plot.XAxis.Span, width);
      p.setPen(QPen(Qt::white, 2));
      p.drawRect(QRectF(left + std::floor(x0), top + 1, std::max(3.0, std::ceil(x1) - std::floor(x0)), rowHeight - 2));
    }
    p.setClipping(false);
  }
  p.setClipRect(QRect(left, 0, width, size.height()));
  PaintMarkers(p, plot, left, width, size.height());
  p.restore();
}

}  // namespace zv
