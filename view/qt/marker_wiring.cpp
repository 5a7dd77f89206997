// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/marker_wiring.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <memory>

#include "model/positions.h"
#include "model/qt/window_host.h"
#include "view/marker_text.h"
#include "view/qt/marker_dock.h"
#include "view/qt/plot_widget.h"

namespace zv {

namespace {

// Connects the marker dock, the menu entries and the plot's mouse signals to the form's Marks.
// User actions change Marks, and the sync hook carries the result back: it refreshes the dock when
// its stored keys differ and rebuilds the plot's own mark list on each run. One shared MarkerView,
// held by the callbacks that need it, keeps those keys and the last Ctrl and right press. The dock
// sits in a QPointer, so the hook can tell when it has been destroyed.
struct MarkerView {
  QPointer<MarkerDock> dock;
  uint64_t revision = 0;  // of the markers the dock lists
  std::string origin;     // and the time texts it wrote (origin, rate)
  int pressX = -1;        // the data-view pixel of the last right press
};

// The key of what the dock's time texts depend on.
std::string OriginKey(const MainForm& f) {
  // The text for a fixed position acts as a probe: when the formatting of times changes so that
  // this text differs, the key differs too and the dock is refilled.
  return std::to_string(f.MenuStaZero) + "/" + std::to_string(f.St.TrigPst) + "/" + MarkerTimeText(f, 1000000);
}

void ContextMenu(WindowHost& w, PlotWidget* plot, int x, QPoint global) {
  MainForm& f = w.Form();
  const SamplePos at = SampleAt(plot->XAtPixel(x), f.St.AddrEnd);
  // popup returns at once, so the menu lives on the heap and deletes itself on closing. Its
  // actions capture the sample and the marker id by value, as the locals are gone when they fire.
  auto* menu = new QMenu(w.Window());
  menu->setObjectName("MnuPlot");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QString::fromUtf8("在此添加标记"), menu, [&w, at] { w.Run([&w, at] { w.Form().Marks.Add(at); }); });
  // A marker within 4 pixels of the click can be removed.
  for (const Marker* m : f.Marks.Sorted()) {
    // Inverts XAtPixel as a straight line through pixels 0 and 1. If those are samples 1000 and
    // 1010, a marker at 1200 lies at pixel 20, and a click at 23 is near enough.
    const double px = (double(m->Pos) - plot->XAtPixel(0)) / (plot->XAtPixel(1) - plot->XAtPixel(0));
    if (std::abs(px - x) > 4) continue;
    const uint64_t id = m->Id;
    menu->addAction(QString::fromUtf8("删除标记“") + QString::fromStdString(m->Name) + QString::fromUtf8("”"), menu,
                    [&w, id] { w.Run([&w, id] { w.Form().Marks.Remove(id); }); });
  }
  menu->popup(global);
}

}  // namespace

MarkerDock* WireMarkers(WindowHost& w) {
  auto s = std::make_shared<MarkerView>();
  MainForm& f = w.Form();
  s->dock = new MarkerDock(w);
  s->dock->hide();
  w.AddDockWidget(s->dock);
  w.AddMenuAction(UiOrder::MenuMarkers, QString::fromUtf8("标记"), [s] {
     s->dock->show();
     s->dock->raise();
   })->setObjectName("MenuMarkers");
  QAction* add = w.AddMenuAction(UiOrder::MenuAddMarker, QString::fromUtf8("在光标处添加标记"), [&f, s] {
    AddMarkerAtMovingCursor(f);
    s->dock->show();
  });
  add->setObjectName("MenuAddMarker");
  add->setShortcut(QKeySequence(Qt::Key_M));
  w.AddMenuAction(UiOrder::MenuCaptureNote, QString::fromUtf8("捕获备注…"), [&w, &f] {
     bool ok = false;
     const QString text = QInputDialog::getMultiLineText(w.Window(), QString::fromUtf8("捕获备注"),
                                                         QString::fromUtf8("整个捕获的备注："),
                                                         QString::fromStdString(f.Marks.CaptureNote), &ok);
     // The flag tells Cancel from an emptied text, so a note can be cleared by confirming an empty
     // box.
     if (ok) {
       f.Marks.CaptureNote = text.toStdString();
       f.Marks.Touch();
     }
   })->setObjectName("MenuCaptureNote");

  PlotWidget* plot = w.Plot();
  QObject::connect(plot, &PlotWidget::MouseDownDataView, plot,
                   [s](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers mods, int x, int) {
                     // Any other press in the data view resets this to -1, so a release counts
                     // only after a matching press.
                     s->pressX = b == Qt::RightButton && (mods & Qt::ControlModifier) ? x : -1;
                   });
  QObject::connect(plot, &PlotWidget::MouseUpDataView, plot,
                   [&w, plot, s](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
                     // Ctrl and a right click, not a drag of the moving cursor (a
                     // plain right click places the moving cursor, as it always has).
                     if (b != Qt::RightButton || s->pressX < 0 || std::abs(x - s->pressX) > 2) return;
                     s->pressX = -1;
                     const QRect dv = plot->DataViewRect();
                     ContextMenu(w, plot, x, plot->mapToGlobal(dv.topLeft() + QPoint(x, y)));
                   });

  w.AddSyncHook([&f, s] {
    if (!s->dock) return;
    const std::string origin = OriginKey(f);
    if (f.Marks.Revision() != s->revision || origin != s->origin) {
      // Both keys are stored before Refresh, which changes the selection and so calls Sync; should
      // that run this hook again, the keys already match and no second Refresh starts.
      s->revision = f.Marks.Revision();
      s->origin = origin;
      s->dock->Refresh();
    }
    // Read after a possible Refresh, and on each run, because the selection can change while the
    // markers stay the same.
    const std::vector<uint64_t> selected = s->dock->SelectedIds();
    std::vector<PlotMark>& marks = f.PlotLogic.Marks;
    marks.clear();
    for (const Marker* m : f.Marks.Sorted()) {
      const bool sel = std::find(selected.begin(), selected.end(), m->Id) != selected.end();
      marks.push_back({double(m->Pos), m->Color, m->Name, sel});
    }
  });
  // A selection changes what the plot draws.
  QObject::connect(s->dock->Table(), &QTableWidget::itemSelectionChanged, s->dock, [&w] { w.Sync(); });
  return s->dock;
}

}  // namespace zv
