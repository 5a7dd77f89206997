#include "app/qt/led_widget.h"

#include <QPainter>
#include <QRadialGradient>

namespace zv {

TLedRound::TLedRound(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
}

void TLedRound::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  update();
}

void TLedRound::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal d = qMin(width(), height()) - 2;
  const QRectF r((width() - d) / 2, (height() - d) / 2, d, d);
  // Bezel, then the lens lit from the upper left.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(90, 90, 90));
  p.drawEllipse(r);
  const QRectF lens = r.adjusted(2, 2, -2, -2);
  QRadialGradient g(lens.left() + lens.width() * 0.35, lens.top() + lens.height() * 0.35, lens.width() * 0.65);
  if (active_) {
    g.setColorAt(0, QColor(220, 255, 220));
    g.setColorAt(0.25, QColor(0, 255, 0));
    g.setColorAt(1, QColor(0, 150, 0));
  } else {
    g.setColorAt(0, QColor(70, 100, 70));
    g.setColorAt(0.3, QColor(0, 70, 0));
    g.setColorAt(1, QColor(0, 35, 0));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(lens);
}

}  // namespace zv
