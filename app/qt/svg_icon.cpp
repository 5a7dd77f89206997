// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/svg_icon.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zv {

namespace {

// Keeps each icon as SVG text and renders it when asked, so size and ink are settled at paint
// time. SvgIcon reads the text once and hands it to an engine; the engine's pixmap supplies a
// transparent canvas to paint, which recolours through InkedSvg. A window lightness below 128
// counts as dark.
bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

class SvgIconEngine : public QIconEngine {
 public:
  SvgIconEngine(QByteArray svg, bool inked) : svg_(std::move(svg)), inked_(inked) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QSvgRenderer renderer(inked_ ? InkedSvg(svg_, QGuiApplication::palette()) : svg_);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    painter->save();
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    renderer.render(painter, QRectF(rect));
    painter->restore();
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  // size is in device pixels (QIcon asks for the logical size times the
  // device pixel ratio, and sets the ratio on what it gets).
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm(size);
    // An empty size gives a null pixmap, which a QPainter cannot draw on.
    if (pm.isNull()) return pm;
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }
  QIconEngine* clone() const override { return new SvgIconEngine(svg_, inked_); }
  bool isNull() override { return svg_.isEmpty(); }
  QString key() const override { return QStringLiteral("zorvane-svg"); }

 private:
  QByteArray svg_;
  bool inked_;
};

}  // namespace

QByteArray InkedSvg(const QByteArray& svg, const QPalette& palette) {
  if (!IsDark(palette)) return svg;
  QByteArray out = svg;
  // name() gives "#rrggbb", the same form as kIconInk, so white text turns each #282830 into
  // #ffffff. The match is case-sensitive: "#28282F"-style capitals matter in the pictures.
  return out.replace(kIconInk, palette.color(QPalette::WindowText).name().toLatin1());
}

QIcon SvgIcon(const QString& path, bool inked) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QIcon();
  const QByteArray svg = f.readAll();
  if (svg.isEmpty()) return QIcon();
  // The QIcon takes ownership of the engine.
  return QIcon(new SvgIconEngine(svg, inked));
}

}  // namespace zv
