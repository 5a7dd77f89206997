// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/window_minimum.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "app/qt/window_layout.h"
#include "model/capture_state.h"
#include "model/qt/window_host.h"
#include "view/plot_layout.h"
#include "view/value_display.h"

namespace zv {

namespace {

// The longest texts panels 0 to 4 show in the usual modes: a time at the
// far end of a capture before the trigger, a frequency of four digits and
// three decimals.
const char* const kWidestPanelTexts[] = {"当前光标: -262143500ns", "16.Channel频率：999.999KHz"};

}  // namespace

QSize MinimumWindowSize(WindowHost& w) {
  auto* window = qobject_cast<QMainWindow*>(w.Window());
  // Width: the tool bar's whole length, as its layout asks for it.
  int width = w.ToolBar()->sizeHint().width();

  // Status panels 0 to 4 share what panel 5 leaves, in equal parts.
  const QLabel* panel = w.StatusPanel(0);
  int text = 0;
  for (const char* t : kWidestPanelTexts) text = std::max(text, panel->fontMetrics().horizontalAdvance(QString(t)));
  const int frame = 2 * panel->frameWidth() + panel->margin() * 2 + 8;
  const int spacing = window->statusBar()->layout() ? window->statusBar()->layout()->spacing() : 0;
  const int statusWidth = 5 * (text + frame + spacing) + w.StatusPanel(5)->width() + spacing + 16;
  width = std::max(width, statusWidth);

  // The plot keeps at least some width right of the label column.
  width = std::max(width, kLabelColumnWidth + 300 + kPlotRightMargin);

  // Height: 16 rows of kMinRowPitch in the data view, the plot's margins
  // around it, the scroll bar under the plot.
  const int plotMargins = PlotMargins::kTop + PlotMargins::kBottom;
  const int centralHeight = kChannels * kMinRowPitch + plotMargins + kBelowPlot;
  w.PlotArea()->setMinimumHeight(centralHeight);
  const int height = window->layout()->totalMinimumSize().height();
  return {width, height};
}

}  // namespace zv
