// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/overview_wiring.h"

#include <QAction>
#include <QSettings>

#include "model/qt/window_host.h"
#include "view/qt/overview_strip.h"

namespace zv {

// Puts the overview strip under the plot and ties it to a menu entry, a stored setting and the
// window's sync. The menu action flips and saves the visibility; the sync hook sets the tick from
// it, passes on the plot's data view and asks for a repaint.
OverviewStrip* WireOverview(WindowHost& w) {
  auto* strip = new OverviewStrip(w.Form(), [&w](const std::function<void()>& h) { w.Run(h); });
  w.AddPlotPane(strip);
  const bool shown = QSettings().value(kOverviewShownKey, true).toBool();
  strip->setVisible(shown);
  QAction* tick = w.AddMenuAction(UiOrder::MenuViewOverview, QString::fromUtf8("概览条"), [strip] {
    // isVisibleTo reports the strip's own state even while the window is hidden, when isVisible
    // would be false.
    const bool show = !strip->isVisibleTo(strip->parentWidget());
    strip->setVisible(show);
    QSettings().setValue(kOverviewShownKey, show);
  });
  tick->setObjectName("MenuViewOverview");
  tick->setCheckable(true);
  tick->setChecked(shown);
  w.AddSyncHook([&w, strip, tick] {
    tick->setChecked(strip->isVisibleTo(strip->parentWidget()));
    const QRect dv = w.PlotDataView();
    strip->SetSpan(dv.left(), dv.width());
    strip->update();
  });
  return strip;
}

}  // namespace zv
