// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pulse under the mouse is measured on every move over the plot, outside
// the window's guard and without mirroring the window (which would repaint
// the plot): it changes nothing but the box beside the mouse. Status panel
// 3's tool tip tells the pulse at the moving cursor (the panel's position)
// in the active row, the row last pressed; the dock is computed again when a
// redraw message has run or the cursors have moved, while it is shown.
#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QPointer>
#include <QTableWidget>
#include <memory>

#include "model/qt/window_host.h"
#include "view/measurements.h"
#include "view/paint.h"
#include "view/qt/measure_dock.h"
#include "view/qt/measure_overlay.h"
#include "view/qt/measure_wiring.h"
#include "view/qt/plot_widget.h"

namespace zv {

namespace {

struct MeasureState {
  Measurements m;
  // Widgets of the window, which may go first while it closes.
  QPointer<MeasureOverlay> overlay;
  QPointer<MeasureDock> dock;
  bool dockStale = true;
  uint32_t from = 0, to = 0;  // the cursors the dock shows
  uint64_t serial = 0;        // and the capture (CaptureSerial)
  QPoint at;                  // the data-view pixel of the last move over the plot
};

// The box for the pulse under data-view pixel `at`, or none.
void ShowHover(MeasureState& s, const MainForm& f, PlotWidget* plot) {
  if (!s.overlay) return;
  const auto lines = s.m.HoverLines(f, plot->XAtPixel(s.at.x()), plot->YAtPixel(s.at.y()));
  if (lines.empty()) {
    s.overlay->hide();
    return;
  }
  const QRect dv = plot->DataViewRect();
  const QRect bounds(plot->mapToGlobal(dv.topLeft()), dv.size());
  s.overlay->ShowAt(lines, plot->mapToGlobal(dv.topLeft() + s.at), bounds);
}

// The pulse at the moving cursor in the active row.
std::string MovingCursorHint(MeasureState& s, const MainForm& f) {
  const uint8_t row = f.St.ActiveRow;
  if (row >= kChannels) return {};
  const double y = RowLowY(row) + 0.5;
  return JoinLines(s.m.HoverLines(f, f.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine), y));
}

void RefreshDock(MeasureState& s, const MainForm& f) {
  if (!s.dock || !s.dock->isVisible()) return;
  const uint32_t c1 = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  const uint32_t c2 = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
  if (!s.dockStale && c1 == s.from && c2 == s.to && f.St.CaptureSerial == s.serial) return;
  s.dock->Show(s.m.BetweenCursors(f));
  s.from = c1;
  s.to = c2;
  s.serial = f.St.CaptureSerial;
  s.dockStale = false;
}

// The box goes when the window is left for another (a message box, another
// program): no pointer move over the plot tells it then.
class HideOnDeactivate : public QObject {
 public:
  HideOnDeactivate(QWidget* overlay, QObject* parent) : QObject(parent), overlay_(overlay) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const bool away = event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide;
    if (away && overlay_) overlay_->hide();
    return false;
  }

 private:
  QPointer<QWidget> overlay_;  // the plot's child: the window outlives it while it closes
};

void WireHover(WindowHost& w, const std::shared_ptr<MeasureState>& s) {
  w.Window()->installEventFilter(new HideOnDeactivate(s->overlay, w.Window()));
  PlotWidget* plot = w.Plot();
  QObject::connect(plot, &PlotWidget::MouseMoveDataView, plot,
                   [&w, plot, s](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
                     s->at = QPoint(x, y);
                     ShowHover(*s, w.Form(), plot);
                   });
  QObject::connect(plot, &PlotWidget::LeaveDataView, plot, [s] {
    if (s->overlay) s->overlay->hide();
  });
}

void WireDock(WindowHost& w, const std::shared_ptr<MeasureState>& s) {
  MainForm& f = w.Form();
  s->dock = new MeasureDock(w.Window());
  s->dock->hide();
  w.AddDockWidget(s->dock);
  // The entry shows the dock (brings it to the front of the docks it shares
  // a tab with) or, when it is in front, hides it.
  QAction* entry = w.AddMenuAction(UiOrder::MenuMeasure, QString::fromUtf8("测量"), [s] {
    if (!s->dock->isHidden() && s->dock->isVisible()) {
      s->dock->hide();
    } else {
      s->dock->show();
      s->dock->raise();
    }
  });
  entry->setObjectName("MenuMeasure");
  entry->setCheckable(true);
  QObject::connect(s->dock, &QDockWidget::visibilityChanged, entry, [&f, s, entry](bool) {
    entry->setChecked(s->dock && !s->dock->isHidden());
    RefreshDock(*s, f);
  });
}

}  // namespace

std::function<void()> WireMeasure(WindowHost& w) {
  auto s = std::make_shared<MeasureState>();
  s->overlay = new MeasureOverlay(w.Plot());
  WireHover(w, s);
  WireDock(w, s);
  MainForm& f = w.Form();
  PlotWidget* plot = w.Plot();
  w.AddSyncHook([s, &f, plot] {
    // The window under a resting mouse may have moved (wheel, keys, buttons).
    if (s->overlay && s->overlay->isVisible()) ShowHover(*s, f, plot);
    f.StbInf.Hint[3] = MovingCursorHint(*s, f);
    RefreshDock(*s, f);
  });
  return [s] {
    s->m.CaptureChanged();
    s->dockStale = true;
    if (s->overlay) s->overlay->hide();
  };
}

}  // namespace zv
