// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at any scale and in either colour scheme: SVG icons drawn at
// the device pixels asked for, the tool bar at QT_SCALE_FACTOR=2 against a
// pixel reference (the suite runs once more at that scale, gui.hidpi_scale2),
// and the 视图 menu's light and dark choices, remembered.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <cstdlib>

#include "app/qt/appearance.h"
#include "app/qt/tool_icons.h"
#include "gui/gui_fixture.h"
#include "view/qt/plot_widget.h"

namespace zv {
namespace {

const char* const kReference = ZORVANE_SOURCE_DIR "/tests/fixtures/hidpi/toolbar-icons@2x.png";

// The icon-only buttons of the tool bar, each grabbed at the window's scale
// and cut to its icon, side by side.
QImage ToolBarIcons(TFrmMain& w) {
  std::vector<QImage> icons;
  for (QAction* a : w.ToolBar()->actions()) {
    auto* b = qobject_cast<QToolButton*>(w.ToolBar()->widgetForAction(a));
    if (!b || b->toolButtonStyle() != Qt::ToolButtonIconOnly || a->icon().isNull()) continue;
    const QPixmap grab = b->grab();
    const qreal dpr = grab.devicePixelRatio();
    const QSize icon = b->iconSize() * dpr;
    const QRect centre((grab.width() - icon.width()) / 2, (grab.height() - icon.height()) / 2, icon.width(),
                       icon.height());
    QImage cut = grab.toImage().copy(centre).convertToFormat(QImage::Format_RGB32);
    cut.setDevicePixelRatio(1);  // compared pixel for pixel
    icons.push_back(cut);
  }
  if (icons.empty()) return {};
  QImage strip(icons[0].width() * int(icons.size()), icons[0].height(), QImage::Format_RGB32);
  strip.fill(Qt::black);
  QPainter p(&strip);
  for (size_t i = 0; i < icons.size(); ++i) p.drawImage(int(i) * icons[0].width(), 0, icons[i]);
  return strip;
}

// Pixels whose channels differ by more than 40 (antialiasing differs a
// little between renderer builds; a blurred or misplaced icon by far more).
int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
          std::abs(qBlue(p) - qBlue(q)) > 40)
        ++n;
    }
  return n;
}

class Appearance : public guitest::MainWindowTest {
 protected:
  void TearDown() override {
    ApplyColorScheme(ColorScheme::Light);
    MainWindowTest::TearDown();
  }
  QAction* Scheme(UiOrder order) { return Window().MenuAction(order); }
};

TEST_F(Appearance, IconsAreDrawnAtTheDevicePixelsAskedFor) {
  for (UiOrder order : {UiOrder::TbBtnZoomIn, UiOrder::TbBtnStart, UiOrder::TbBtnOpen}) {
    const QIcon icon = ToolIcon(order);
    ASSERT_FALSE(icon.isNull());
    for (qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
      const QPixmap pm = icon.pixmap(QSize(24, 24), dpr);
      EXPECT_EQ(pm.size(), QSize(24, 24) * dpr) << dpr;
      EXPECT_EQ(pm.devicePixelRatio(), dpr);
    }
  }
  EXPECT_TRUE(ToolIcon(UiOrder::EdtGoto).isNull());
}

TEST_F(Appearance, AtScaleTwoTheToolBarMatchesItsPixelReferenceAndIsSharp) {
  if (qApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2 (gui.hidpi_scale2)";
  TFrmMain& w = OpenShown();
  const QImage strip = ToolBarIcons(w);
  ASSERT_EQ(strip.height(), 48);
  if (const char* out = std::getenv("ZORVANE_WRITE_REFERENCE")) strip.save(out);
  const QImage reference(kReference);
  ASSERT_FALSE(reference.isNull()) << kReference;
  ASSERT_EQ(strip.size(), reference.size());
  EXPECT_LT(DifferingPixels(strip, reference.convertToFormat(QImage::Format_RGB32)), strip.width() * 48 / 200);
  // The same icons drawn at 24 px and scaled up, as a pixmap icon would be:
  // far from what the window shows.
  const QImage blurred = strip.scaled(strip.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .scaled(strip.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_GT(DifferingPixels(strip, blurred), strip.width() * 48 / 50);
}

TEST_F(Appearance, DarkAndLightFromTheViewMenuAreRememberedAndLeaveThePlotsColours) {
  TFrmMain& w = OpenShown();
  const QColor lightWindow = qApp->palette().color(QPalette::Window);
  const QImage plotBefore = w.Plot()->RenderImage(QSize(400, 300));
  ASSERT_NE(Scheme(UiOrder::MenuViewDark), nullptr);
  EXPECT_TRUE(Scheme(UiOrder::MenuViewSystem)->isChecked());
  Scheme(UiOrder::MenuViewDark)->trigger();
  EXPECT_LT(qApp->palette().color(QPalette::Window).lightness(), 128);
  EXPECT_TRUE(Scheme(UiOrder::MenuViewDark)->isChecked());
  EXPECT_EQ(QSettings().value(kColorSchemeKey).toString(), "dark");
  EXPECT_EQ(w.Plot()->RenderImage(QSize(400, 300)), plotBefore);
  // The icons' ink turns light on the dark window.
  const QImage zoom = ToolIcon(UiOrder::TbBtnZoomIn).pixmap(QSize(24, 24), 1.0).toImage();
  EXPECT_GT(QColor(zoom.pixel(3, 9)).lightness(), 160);

  // A new window starts dark, as remembered.
  CloseWindow();
  ApplyColorScheme(ColorScheme::Light);
  TFrmMain& again = OpenShown();
  EXPECT_LT(qApp->palette().color(QPalette::Window).lightness(), 128);
  EXPECT_TRUE(again.MenuAction(UiOrder::MenuViewDark)->isChecked());

  again.MenuAction(UiOrder::MenuViewLight)->trigger();
  EXPECT_EQ(qApp->palette().color(QPalette::Window), lightWindow);
  EXPECT_EQ(QSettings().value(kColorSchemeKey).toString(), "light");
  const QImage inked = ToolIcon(UiOrder::TbBtnZoomIn).pixmap(QSize(24, 24), 1.0).toImage();
  EXPECT_LT(QColor(inked.pixel(3, 9)).lightness(), 100);
}

TEST(ColorSchemeText, ReadsBackWhatItWritesAndTakesAnythingElseAsTheSystems) {
  for (ColorScheme s : {ColorScheme::System, ColorScheme::Light, ColorScheme::Dark})
    EXPECT_EQ(ColorSchemeOfText(ColorSchemeText(s)), s);
  EXPECT_EQ(ColorSchemeOfText("Dark"), ColorScheme::System);
  EXPECT_EQ(ColorSchemeOfText(""), ColorScheme::System);
}

}  // namespace
}  // namespace zv
