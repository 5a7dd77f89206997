// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/appearance.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QWidget>
#include <optional>
#include <tuple>

#include "model/qt/window_host.h"

namespace zv {

namespace {

// Switches the whole application between the platform's own look and a dark Fusion one, and
// remembers the choice made in the menu. WireAppearance reads the stored scheme at start-up; from
// then on a menu entry or a change on the desktop goes through ApplyColorScheme, which settles
// System by asking SystemPrefersDark. Two function-local statics hold the shared state: the
// platform's look and the scheme last applied. The platform's look has to be noted before the
// first change, because light and the palette fallback both read it.
struct Platform {
  QPalette Palette;
  QString Style;
};

// Empty until NoteOriginal has run, so call that before dereferencing it.
std::optional<Platform>& Original() {
  static std::optional<Platform> original;
  return original;
}

ColorScheme& Applied() {
  static ColorScheme applied = ColorScheme::System;
  return applied;
}

// org.freedesktop.appearance color-scheme: 1 prefers dark, 2 light, 0 none.
std::optional<bool> PortalPrefersDark() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "Read");
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // Waits at most 300 ms, so a silent portal cannot hold up the caller for long; a timeout comes
  // back as an error message, which the next test turns into no answer.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  QVariant v = reply.arguments().first();
  // The value comes wrapped in a variant, once or (older portals) twice.
  for (int i = 0; i < 2 && v.canConvert<QDBusVariant>(); ++i) v = v.value<QDBusVariant>().variant();
  bool ok = false;
  const uint scheme = v.toUInt(&ok);
  if (!ok || scheme == 0) return std::nullopt;
  // 1 gives true and 2 gives false; any other non-zero number also counts as light.
  return scheme == 1;
}

// Only the first call stores anything: a later one could find the dark palette in place and keep
// that as the platform's.
void NoteOriginal() {
  if (!Original()) Original() = Platform{QApplication::palette(), QApplication::style()->name()};
}

}  // namespace

QString ColorSchemeText(ColorScheme scheme) {
  switch (scheme) {
    case ColorScheme::Light: return QStringLiteral("light");
    case ColorScheme::Dark: return QStringLiteral("dark");
    default: return QStringLiteral("system");
  }
}

ColorScheme ColorSchemeOfText(const QString& text) {
  if (text == QLatin1String("light")) return ColorScheme::Light;
  if (text == QLatin1String("dark")) return ColorScheme::Dark;
  return ColorScheme::System;
}

bool SystemPrefersDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  const Qt::ColorScheme hint = QGuiApplication::styleHints()->colorScheme();
  // Unknown falls through to the portal.
  if (hint != Qt::ColorScheme::Unknown) return hint == Qt::ColorScheme::Dark;
#endif
  if (const std::optional<bool> portal = PortalPrefersDark()) return *portal;
  NoteOriginal();
  // Judges the noted palette and not the current one, which would answer dark whenever the dark
  // scheme is on. Lightness runs from 0 to 255, so 128 is the middle.
  return Original()->Palette.color(QPalette::Window).lightness() < 128;
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 58), base(35, 35, 38), text(225, 225, 230), disabled(127, 127, 132);
  const QColor highlight(42, 130, 218);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 80, 80));
  // The bevel shades derive from the window colour, whose brightest component is 58: lighter(150)
  // brings it to about 87, darker(130) to about 45.
  p.setColor(QPalette::Light, window.lighter(150));
  p.setColor(QPalette::Midlight, window.lighter(125));
  p.setColor(QPalette::Mid, window.darker(130));
  p.setColor(QPalette::Dark, window.darker(160));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, highlight.lighter(130));
  p.setColor(QPalette::LinkVisited, QColor(170, 120, 230));
  // setColor without a group writes all groups, so the disabled colours must come after the
  // general ones.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  p.setColor(QPalette::Disabled, QPalette::Highlight, window.lighter(130));
  return p;
}

void ApplyColorScheme(ColorScheme scheme) {
  NoteOriginal();
  const bool dark = scheme == ColorScheme::Dark || (scheme == ColorScheme::System && SystemPrefersDark());
  if (dark) {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
  } else {
    if (QApplication::style()->name() != Original()->Style)
      QApplication::setStyle(QStyleFactory::create(Original()->Style));
    QApplication::setPalette(Original()->Palette);
  }
  // Keeps the scheme asked for, not its outcome: System stays System even when it came out dark,
  // so later desktop changes are still followed.
  Applied() = scheme;
}

ColorScheme AppliedColorScheme() { return Applied(); }

void WireAppearance(WindowHost& w) {
  const ColorScheme kept = ColorSchemeOfText(QSettings().value(kColorSchemeKey).toString());
  auto* group = new QActionGroup(w.Window());
  const std::tuple<UiOrder, const char*, ColorScheme> choices[] = {
      {UiOrder::MenuViewSystem, "跟随系统", ColorScheme::System},
      {UiOrder::MenuViewLight, "浅色", ColorScheme::Light},
      {UiOrder::MenuViewDark, "深色", ColorScheme::Dark}};
  for (auto [order, caption, scheme] : choices) {
    QAction* a = w.AddMenuAction(order, QString::fromUtf8(caption), [s = scheme] {
      ApplyColorScheme(s);
      QSettings().setValue(kColorSchemeKey, ColorSchemeText(s));
    });
    a->setCheckable(true);
    // Ticking an entry here emits toggled, not triggered, so its handler does not run and the
    // settings are not written.
    a->setChecked(scheme == kept);
    group->addAction(a);
  }
  // System on a light desktop needs no call: the platform's look is already in place and Applied
  // starts as System.
  if (kept != ColorScheme::System || SystemPrefersDark()) ApplyColorScheme(kept);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  // With the group as context, the connection ends when the group goes. A fixed Light or Dark
  // ignores the desktop's change.
  QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, group, [] {
    if (AppliedColorScheme() == ColorScheme::System) ApplyColorScheme(ColorScheme::System);
  });
#endif
}

}  // namespace zv
