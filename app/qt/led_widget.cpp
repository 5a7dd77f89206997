// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/led_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QRadialGradient>

namespace zv {

namespace {

// What a screen reader learns of the LED: a status indicator named by its
// hint ("设备运行指示灯"), checked while lit, with the value "亮" (lit) or
// "灭" (out). Its role is the status one: the desktop's accessibility bus
// has no role for Qt's Indicator and announces it as "unknown".
class AccessibleLed : public QAccessibleWidget {
 public:
  explicit AccessibleLed(TLedRound* led) : QAccessibleWidget(led, QAccessible::StatusBar) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Led()->Active();
    s.readOnly = true;
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? widget()->toolTip() : name;
    }
    if (t == QAccessible::Value) return Led()->Active() ? "亮" : "灭";
    return QAccessibleWidget::text(t);
  }

 private:
  const TLedRound* Led() const { return static_cast<const TLedRound*>(widget()); }
};

QAccessibleInterface* LedFactory(const QString& className, QObject* object) {
  if (className == "zv::TLedRound" && object && object->isWidgetType())
    return new AccessibleLed(static_cast<TLedRound*>(object));
  return nullptr;
}

}  // namespace

TLedRound::TLedRound(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&LedFactory);
    return true;
  }();
  (void)factoryInstalled;
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
}

void TLedRound::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  update();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent state(this, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleValueChangeEvent value(this, on ? "亮" : "灭");
    QAccessible::updateAccessibility(&value);
  }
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
