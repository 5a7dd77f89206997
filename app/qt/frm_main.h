// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: a thin mirror of a MainForm. Each part of the program
// adds its menu entries, tool-bar items and handlers through the methods
// below (see app/qt/wiring.cpp); every handler runs through Run(), which
// guards it and then mirrors the model back onto the widgets.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "model/main_form.h"
#include "model/qt/ui_order.h"
#include "model/qt/window_host.h"

class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QTimer;
class QToolBar;
class QAction;

namespace zv {

class PlotWidget;
class TAboutBox;

class TFrmMain : public QMainWindow, public WindowHost {
  Q_OBJECT
 public:
  // prompter: the Qt prompter in the program, a scripted one in tests.
  explicit TFrmMain(Prompter& prompter, QWidget* parent = nullptr);
  ~TFrmMain() override;

  MainForm& Form() override { return form_; }
  Prompter& Prompt() override { return prompter_; }
  QWidget* Window() override { return this; }

  // Runs a handler inside the error guard, then mirrors the model.
  void Run(const std::function<void()>& handler) override;
  // Mirrors the model onto every widget (status bar, labels, scroll bar,
  // poll timer, plot, and each part's own widgets through its sync hook).
  void Sync() override;
  void AddSyncHook(std::function<void()> hook) override { syncHooks_.push_back(std::move(hook)); }

  // Menus and tool bar. Entries are kept in the order of their UiOrder key;
  // separators are placed between groups; a menu without entries is hidden.
  QAction* AddMenuAction(UiOrder order, const QString& caption, std::function<void()> handler) override;
  QMenu* AddSubMenu(UiOrder order, const QString& caption) override;
  QAction* AddToolButton(UiOrder order, const QString& caption, const QString& hint,
                         std::function<void()> handler) override;
  void AddToolWidget(UiOrder order, QWidget* widget) override;
  // Entry of a menu by key (nullptr when not added).
  QAction* MenuAction(UiOrder order) const override;

  // A box whose check failed gets the focus back through the model's
  // FocusRequest; parts register their boxes here.
  void RegisterFocusTarget(FocusTarget target, QWidget* widget) override;

  // The redraw message: posted, handled after the poster's handler returned.
  void PostPlotRedraw() override;
  void SetRedrawHandler(std::function<void()> handler) override { redrawHandler_ = std::move(handler); }
  // Poll timer tick.
  void SetTimerHandler(std::function<void()> handler) override { timerHandler_ = std::move(handler); }
  // Key presses on the main window that no control took (shortcuts).
  void SetKeyHandler(std::function<bool(QKeyEvent*)> handler) override { keyHandler_ = std::move(handler); }

  void AddDockWidget(QDockWidget* dock) override;
  void AddPlotPane(QWidget* pane) override;
  QRect PlotDataView() const override;

  PlotWidget* Plot() const override { return plot_; }
  // The plot, its scroll bar and the label column (the splitter's first part).
  QWidget* PlotArea() const override { return central_; }
  QScrollBar* ScrollBar() const override { return scroll_; }
  QTimer* PollTimer() const { return timer_; }
  QToolBar* ToolBar() const override { return toolBar_; }
  QLabel* StatusPanel(int i) const override { return panels_[i]; }
  QLabel* ChannelLabelWidget(int i) const { return channelLabels_[i]; }
  QLabel* ValueLabelWidget(int i) const { return valueLabels_[i]; }
  TAboutBox* AboutBox() const { return about_; }

  // Pending redraw messages (tests pump them with QCoreApplication::sendPostedEvents).
  int RedrawsHandled() const { return redrawsHandled_; }
  // The start-up version query has run: right after the window was first
  // shown on the screen (it may wait a second for an analyser to attach).
  bool StartUpQueryDone() const { return !startUpQueryPending_; }

 protected:
  void customEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  void LayOut();
  QMenu* MenuFor(UiOrder order);
  void RunEntry(const std::function<void()>& handler);

  Prompter& prompter_;
  MainForm form_;
  QToolBar* toolBar_ = nullptr;
  QSplitter* splitter_ = nullptr;  // the central widget: plot area, panes under it
  QWidget* central_ = nullptr;
  PlotWidget* plot_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QTimer* timer_ = nullptr;
  QLabel* panels_[6] = {};
  QLabel* channelLabels_[kChannels] = {};
  QLabel* valueLabels_[kChannels] = {};
  std::vector<QMenu*> menus_;
  std::vector<std::pair<FocusTarget, QWidget*>> focusTargets_;
  std::vector<std::function<void()>> syncHooks_;
  std::function<void()> redrawHandler_;
  std::function<void()> timerHandler_;
  std::function<bool(QKeyEvent*)> keyHandler_;
  TAboutBox* about_ = nullptr;  // a child of the window, like every widget of it
  int redrawsHandled_ = 0;
  int runDepth_ = 0;  // handlers running, nested through modal loops
  bool syncing_ = false;
  bool startUpQueryPending_ = true;
};

// Custom event type of the redraw message.
int PlotRedrawEventType();

}  // namespace zv
