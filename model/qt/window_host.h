// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a part of the program needs of the main window to add its controls:
// the form model and prompter, the error guard, menus and tool bar, focus
// targets, the redraw message and the window's hooks. The parts' Qt wiring
// (view/qt, files/qt, dialogs/qt, decoders/qt) sees the window only through
// this interface; app/qt/frm_main implements it.
#include <QRect>
#include <QString>
#include <functional>

#include "model/main_form.h"
#include "model/qt/ui_order.h"

class QAction;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class QWidget;

namespace zv {

class PlotWidget;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual MainForm& Form() = 0;
  virtual Prompter& Prompt() = 0;
  // The window itself: parent of dialogs, centre of the windows it opens.
  virtual QWidget* Window() = 0;

  // Runs a handler inside the error guard, then mirrors the model.
  virtual void Run(const std::function<void()>& handler) = 0;
  // Mirrors the model onto every widget.
  virtual void Sync() = 0;
  virtual void AddSyncHook(std::function<void()> hook) = 0;

  // Menus and tool bar, in the order of their UiOrder keys.
  virtual QAction* AddMenuAction(UiOrder order, const QString& caption, std::function<void()> handler) = 0;
  virtual QMenu* AddSubMenu(UiOrder order, const QString& caption) = 0;
  virtual QAction* AddToolButton(UiOrder order, const QString& caption, const QString& hint,
                                 std::function<void()> handler) = 0;
  virtual void AddToolWidget(UiOrder order, QWidget* widget) = 0;
  virtual QAction* MenuAction(UiOrder order) const = 0;

  // A box whose check failed gets the focus back through FocusRequest.
  virtual void RegisterFocusTarget(FocusTarget target, QWidget* widget) = 0;

  // The redraw message (posted) and the window's hooks.
  virtual void PostPlotRedraw() = 0;
  virtual void SetRedrawHandler(std::function<void()> handler) = 0;
  virtual void SetTimerHandler(std::function<void()> handler) = 0;
  virtual void SetKeyHandler(std::function<bool(QKeyEvent*)> handler) = 0;

  // A dock of a part (the decoded-data table, measurements), in the
  // window's bottom dock area; the part shows or hides it.
  virtual void AddDockWidget(QDockWidget* dock) = 0;
  // A pane under the plot and its scroll bar, in a splitter with them: the
  // plot lays itself out in what the splitter leaves it.
  virtual void AddPlotPane(QWidget* pane) = 0;
  // The plot's data view in the plot area's pixels (a pane under the plot
  // has the same x origin): where sample x of the X axis is drawn.
  virtual QRect PlotDataView() const = 0;

  virtual PlotWidget* Plot() const = 0;
  // The plot with its label column and scroll bar, above the panes.
  virtual QWidget* PlotArea() const = 0;
  virtual QScrollBar* ScrollBar() const = 0;
  virtual QToolBar* ToolBar() const = 0;
  // Status-bar panel i, 0 to 5.
  virtual QLabel* StatusPanel(int i) const = 0;
};

}  // namespace zv
