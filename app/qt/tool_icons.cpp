// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zv {

namespace {

constexpr int kSize = 24;
const QColor kInk(40, 40, 48);
const QColor kTrace(0, 150, 0);

void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(kInk, 2));
  p.drawEllipse(QRectF(3, 3, 13, 13));
  p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
  p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
  if (plus) p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
}

void Arrow(QPainter& p, qreal x1, qreal x2, qreal y) {
  p.drawLine(QPointF(x1, y), QPointF(x2, y));
  const qreal d = x2 > x1 ? -4 : 4;
  p.drawLine(QPointF(x2, y), QPointF(x2 + d, y - 3));
  p.drawLine(QPointF(x2, y), QPointF(x2 + d, y + 3));
}

void CursorLine(QPainter& p, qreal x, const QColor& c, const QString& label) {
  p.setPen(QPen(c, 2));
  p.drawLine(QPointF(x, 2), QPointF(x, 22));
  if (!label.isEmpty()) {
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(x + 2, 2, 10, 12), Qt::AlignLeft | Qt::AlignTop, label);
  }
}

// A trace with one rising edge at x.
void Edge(QPainter& p, qreal x) {
  p.setPen(QPen(kTrace, 2));
  p.drawPolyline(QPolygonF({QPointF(1, 19), QPointF(x, 19), QPointF(x, 5), QPointF(23, 5)}));
}

void Draw(QPainter& p, UiOrder order) {
  switch (order) {
    case UiOrder::TbBtnZoomIn: Magnifier(p, true); break;
    case UiOrder::TbBtnZoomOut: Magnifier(p, false); break;
    case UiOrder::TbBtnZoomFit:
      p.setPen(QPen(kInk, 2));
      p.drawRect(QRectF(2, 5, 20, 14));
      Arrow(p, 12, 5, 12);
      Arrow(p, 12, 19, 12);
      break;
    case UiOrder::TbBtnCursor1: CursorLine(p, 8, QColor(200, 0, 200), "1"); break;
    case UiOrder::TbBtnCursor2: CursorLine(p, 8, QColor(0, 0, 220), "2"); break;
    case UiOrder::TbBtnCursor:
      CursorLine(p, 3, QColor(200, 0, 200), "");
      CursorLine(p, 21, QColor(0, 0, 220), "");
      p.setPen(QPen(kInk, 1.5));
      Arrow(p, 12, 6, 12);
      Arrow(p, 12, 18, 12);
      break;
    case UiOrder::TbBtnTrigPst:
      p.setPen(QPen(QColor(220, 0, 0), 2));
      p.drawLine(QPointF(12, 2), QPointF(12, 22));
      p.setPen(QPen(kInk, 2));
      p.drawLine(QPointF(5, 4), QPointF(19, 4));
      break;
    case UiOrder::TbBtnPreEdg:
      Edge(p, 16);
      p.setPen(QPen(kInk, 2));
      Arrow(p, 12, 3, 12);
      break;
    case UiOrder::TbBtnNextEdg:
      Edge(p, 8);
      p.setPen(QPen(kInk, 2));
      Arrow(p, 12, 21, 12);
      break;
    case UiOrder::TbBtnStart: {
      QPainterPath tri;
      tri.moveTo(6, 3);
      tri.lineTo(21, 12);
      tri.lineTo(6, 21);
      tri.closeSubpath();
      p.fillPath(tri, QColor(0, 160, 0));
      break;
    }
    case UiOrder::TbBtnStop: p.fillRect(QRectF(5, 5, 14, 14), QColor(200, 0, 0)); break;
    case UiOrder::TbBtnOpen: {
      QPainterPath folder;
      folder.moveTo(2, 6);
      folder.lineTo(9, 6);
      folder.lineTo(11, 8);
      folder.lineTo(21, 8);
      folder.lineTo(21, 20);
      folder.lineTo(2, 20);
      folder.closeSubpath();
      p.fillPath(folder, QColor(230, 190, 80));
      p.setPen(QPen(kInk, 1.5));
      p.drawPath(folder);
      break;
    }
    case UiOrder::TbBtnSave:
      p.fillRect(QRectF(3, 3, 18, 18), QColor(60, 90, 170));
      p.fillRect(QRectF(7, 3, 10, 7), Qt::white);
      p.fillRect(QRectF(6, 14, 12, 7), QColor(220, 220, 220));
      break;
    case UiOrder::TbBtnSaveImage:
      p.setPen(QPen(kInk, 1.5));
      p.fillRect(QRectF(2, 4, 20, 16), Qt::black);
      p.drawRect(QRectF(2, 4, 20, 16));
      p.setPen(QPen(QColor(0, 220, 0), 1.5));
      p.drawPolyline(
          QPolygonF({QPointF(4, 16), QPointF(9, 16), QPointF(9, 8), QPointF(15, 8), QPointF(15, 16), QPointF(20, 16)}));
      break;
    case UiOrder::TbBtnPreview:
      p.setPen(QPen(kInk, 1.5));
      p.fillRect(QRectF(4, 2, 13, 17), Qt::white);
      p.drawRect(QRectF(4, 2, 13, 17));
      p.drawEllipse(QRectF(10, 10, 8, 8));
      p.drawLine(QPointF(17, 17), QPointF(22, 22));
      break;
    default: break;
  }
}

}  // namespace

QIcon ToolIcon(UiOrder order) {
  switch (order) {
    case UiOrder::TbBtnZoomIn:
    case UiOrder::TbBtnZoomOut:
    case UiOrder::TbBtnZoomFit:
    case UiOrder::TbBtnCursor1:
    case UiOrder::TbBtnCursor2:
    case UiOrder::TbBtnCursor:
    case UiOrder::TbBtnTrigPst:
    case UiOrder::TbBtnPreEdg:
    case UiOrder::TbBtnNextEdg:
    case UiOrder::TbBtnStart:
    case UiOrder::TbBtnStop:
    case UiOrder::TbBtnOpen:
    case UiOrder::TbBtnSave:
    case UiOrder::TbBtnSaveImage:
    case UiOrder::TbBtnPreview: break;
    default: return QIcon();
  }
  QPixmap pm(kSize, kSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  Draw(p, order);
  p.end();
  return QIcon(pm);
}

bool ToolShowsCaption(UiOrder order) { return order == UiOrder::TbBtnZoomFit || order == UiOrder::TbBtnTrigPst; }

}  // namespace zv
