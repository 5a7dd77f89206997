// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/frm_main.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "app/device_commands.h"
#include "app/form_create.h"
#include "app/qt/about_box.h"
#include "app/qt/accessible_names.h"
#include "app/qt/ordered_entries.h"
#include "app/qt/resources.h"
#include "app/qt/svg_icon.h"
#include "app/qt/tool_icons.h"
#include "app/qt/window_layout.h"
#include "app/qt/window_minimum.h"
#include "app/qt/wiring.h"
#include "model/errors.h"
#include "model/qt/main_lock.h"
#include "view/qt/plot_widget.h"
#include "view/value_display.h"

namespace zv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QColor ToQColor(TColor c) { return QColor(Red(c), Green(c), Blue(c)); }

constexpr int kLabelPixelSize = 13;
constexpr int kLabelMinPixelSize = 8;

// The label's font at the largest size up to kLabelPixelSize at which its
// text fits the width: the longest name the channel dialog takes (eight
// characters, CJK too) reads whole in the column's fixed geometry.
void FitLabelFont(QLabel* label, int width) {
  QFont font = label->font();
  int px = kLabelPixelSize;
  font.setPixelSize(px);
  while (px > kLabelMinPixelSize && QFontMetrics(font).horizontalAdvance(label->text()) > width)
    font.setPixelSize(--px);
  if (label->font() != font) label->setFont(font);
}

// Mirrors a label model onto its label, touching only what changed (the
// label column is synced after every mouse move over the plot).
void ApplyLabel(QLabel* label, const LabelModel& m, int width) {
  const QString caption = Q(m.Caption);
  const QRect geometry(m.Left, m.Top, std::max(1, width), kLabelHeight);
  const bool refit = label->text() != caption || label->geometry().width() != geometry.width();
  if (label->text() != caption) label->setText(caption);
  if (label->geometry() != geometry) label->setGeometry(geometry);
  if (refit) FitLabelFont(label, geometry.width());
  const QColor color = ToQColor(m.FontColor);
  if (label->palette().color(QPalette::WindowText) != color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
  }
  if (label->isVisibleTo(label->parentWidget()) != m.Visible) label->setVisible(m.Visible);
}

}  // namespace

int PlotRedrawEventType() {
  static const int type = QEvent::registerEventType(QEvent::User + 0x060F);
  return type;
}

TFrmMain::TFrmMain(Prompter& prompter, QWidget* parent) : QMainWindow(parent), prompter_(prompter) {
  InitResources();
  setWindowTitle("Zorvane");
  setWindowIcon(SvgIcon(":/zorvane.svg", false));
  form_.Prompt = &prompter_;
  form_.PostPlotRedraw = [this] { PostPlotRedraw(); };
  BuildWindow();
  about_ = new TAboutBox(form_.St, this);
  WireAll(*this, *about_);
  NameControls(*this);
  // The window opens with the focus on the plot, so the view's shortcuts
  // work at once (the first box of the tool bar would take them as typing).
  plot_->setFocus(Qt::OtherFocusReason);
  resize(1280, 800);
  LayOut();
  Run([this] { FormCreate(form_); });
  // Once the boxes hold their items, in the window's style and fonts.
  ensurePolished();
  setMinimumSize(MinimumWindowSize(*this));
  // The last step of the start-up, the version query, waits until the
  // window is on the screen (showEvent).
}

TFrmMain::~TFrmMain() {
  // Qt deletes a window's children after the window's own members, yet the
  // widgets refer to the form model (the plot, the About box, the parts'
  // dialogs) and call back into the window: they go first, while both are
  // still there.
  timer_->stop();
  const QList<QDialog*> dialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
  qDeleteAll(dialogs);
  delete toolBar_;
  delete splitter_;
}

void TFrmMain::BuildWindow() {
  // Menus by their UiOrder digit; the bar shows 采集 (7) and 视图 (8) after 状态 (3).
  for (const char* title : {"文件", "设置", "状态", "测试", "解码", "帮助", "采集", "视图"}) {
    auto* m = new QMenu(title, menuBar());
    m->menuAction()->setVisible(false);  // shown once it has an entry
    menus_.push_back(m);
  }
  for (int digit : {1, 2, 3, 7, 8, 4, 5, 6}) menuBar()->addMenu(menus_[size_t(digit) - 1]);

  toolBar_ = addToolBar("TbLogic");
  toolBar_->setObjectName("TbLogic");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName("SplLogic");
  splitter_->setChildrenCollapsible(false);
  central_ = new QWidget(splitter_);
  central_->installEventFilter(this);
  splitter_->addWidget(central_);
  splitter_->setStretchFactor(0, 1);
  setCentralWidget(splitter_);
  for (int i = 0; i < kChannels; ++i) {
    channelLabels_[i] = new QLabel(central_);
    channelLabels_[i]->setObjectName(QString("LbChannel%1").arg(i + 1));
    valueLabels_[i] = new QLabel(central_);
    valueLabels_[i]->setObjectName(QString("LbVal%1").arg(i + 1));
    for (QLabel* l : {channelLabels_[i], valueLabels_[i]}) {
      QFont font = l->font();
      font.setPixelSize(kLabelPixelSize);
      l->setFont(font);
    }
  }
  plot_ = new PlotWidget(form_.PlotLogic, central_);
  plot_->setObjectName("PlotLogic");
  // A click on the plot leaves the tool-bar boxes (their checks run), so the
  // window's shortcuts reach the view.
  plot_->setFocusPolicy(Qt::ClickFocus);
  scroll_ = new QScrollBar(Qt::Horizontal, central_);
  scroll_->setObjectName("SbLogic");
  scroll_->setRange(0, 0);

  statusBar()->setObjectName("StbInf");
  statusBar()->setSizeGripEnabled(false);
  for (int i = 0; i < 6; ++i) {
    panels_[i] = new QLabel(statusBar());
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Permanent: hints shown in the status bar never cover the panels.
    statusBar()->addPermanentWidget(panels_[i], i < 5 ? 1 : 0);
  }
  // 100 px, or what the versions text needs in this font.
  panels_[5]->setFixedWidth(std::max(100, panels_[5]->fontMetrics().horizontalAdvance("HW:15.15 FW:15.15") + 12));

  timer_ = new QTimer(this);
  timer_->setObjectName("TimerPaint");
  // A tick that comes while another handler is still running (inside a
  // message box's modal loop, perhaps in the middle of a library call) is
  // skipped: the device is never polled from inside another command.
  connect(timer_, &QTimer::timeout, this, [this] {
    if (timerHandler_ && runDepth_ == 0) Run(timerHandler_);
  });
}

// Plot, scroll bar and label column follow the window: the plot starts at
// the label column's right edge and keeps 20 px on the right, the scroll bar
// runs under it.
void TFrmMain::LayOut() {
  const int w = central_->width();
  const int h = central_->height();
  const int plotLeft = kLabelColumnWidth;
  const int plotWidth = std::max(kPlotMinSide, w - plotLeft - kPlotRightMargin);
  const int plotHeight = std::max(kPlotMinSide, h - kBelowPlot);
  plot_->setGeometry(plotLeft, 0, plotWidth, plotHeight);
  scroll_->setGeometry(plotLeft, plotHeight + kScrollBarGap, plotWidth, kScrollBarHeight);
  const QRect dv = plot_->DataViewRect();
  SetLabelFrame(form_, plot_->y() + dv.top(), dv.height());
  const int sbw = statusBar()->width();
  for (int i = 0; i < 5; ++i) {
    form_.StbInf.Width[i] = std::max(40, (sbw - panels_[5]->width()) / 5);
    panels_[i]->setMinimumWidth(form_.StbInf.Width[i] - 8);
  }
  form_.StbInf.Width[5] = panels_[5]->width();
}

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window is painted when its first expose arrives; the query runs
  // after that, so the window appears at once even when the query waits
  // for an analyser that is not there.
  if (startUpQueryPending_ && windowHandle()) windowHandle()->installEventFilter(this);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (!startUpQueryPending_) return;
      startUpQueryPending_ = false;
      Run([this] { QueryVersion(form_); });
    });
    return false;
  }
  if (watched == central_ && event->type() == QEvent::Resize) {
    const int oldTop = form_.PlotTop, oldHeight = form_.PlotHeight;
    LayOut();
    // The label column follows the rows.
    if (oldTop != form_.PlotTop || oldHeight != form_.PlotHeight) {
      Run([this] { ValueDisplay(form_, form_.PlotLogic.MarkerPos(PlotModel::kMoveCursorLine)); });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::Run(const std::function<void()>& handler) {
  ++runDepth_;
  Guarded(prompter_, handler);
  --runDepth_;
  Sync();
}

// A menu or tool entry: nothing while a window over the main window is shown
// (its entries are disabled then; this holds for any that is not).
void TFrmMain::RunEntry(const std::function<void()>& handler) {
  if (!MainDisabled(this)) Run(handler);
}

void TFrmMain::Sync() {
  if (syncing_) return;
  syncing_ = true;
  // The parts first: a hook may derive what the window's own widgets show
  // (a status panel's tool tip).
  for (auto& hook : syncHooks_) hook();
  for (int i = 0; i < 6; ++i) {
    panels_[i]->setText(Q(form_.StbInf.Panel[i]));
    panels_[i]->setToolTip(Q(form_.StbInf.Hint[i]));
  }
  for (int i = 0; i < kChannels; ++i) {
    ApplyLabel(channelLabels_[i], form_.St.ChannelLabel[i],
               form_.St.ValueLabel[i].Left - form_.St.ChannelLabel[i].Left - 2);
    ApplyLabel(valueLabels_[i], form_.St.ValueLabel[i], kLabelColumnWidth - form_.St.ValueLabel[i].Left - 2);
  }
  {
    const QSignalBlocker block(scroll_);
    const ScrollBarModel& sb = form_.SbLogic;
    scroll_->setRange(sb.Min, sb.Max);
    scroll_->setValue(sb.Position);
    scroll_->setSingleStep(sb.SmallChange);
    scroll_->setPageStep(std::max(1, sb.LargeChange));
  }
  if (form_.TimerPaint.Enabled) {
    if (!timer_->isActive() || timer_->interval() != form_.TimerPaint.Interval)
      timer_->start(form_.TimerPaint.Interval);
  } else if (timer_->isActive()) {
    timer_->stop();
  }
  if (form_.FocusRequest != FocusTarget::None) {
    for (auto& [target, widget] : focusTargets_) {
      if (target != form_.FocusRequest) continue;
      // The check's message box has just closed: the window may not have
      // the focus back yet, and a focus set in an inactive window reaches
      // the box only once the window is active again; without this the box
      // would never be left (nor checked) again.
      if (!isActiveWindow()) activateWindow();
      widget->setFocus(Qt::OtherFocusReason);
    }
    form_.FocusRequest = FocusTarget::None;
  }
  plot_->update();
  syncing_ = false;
}

void TFrmMain::AddDockWidget(QDockWidget* dock) { addDockWidget(Qt::BottomDockWidgetArea, dock); }

void TFrmMain::AddPlotPane(QWidget* pane) {
  splitter_->addWidget(pane);
  splitter_->setStretchFactor(splitter_->indexOf(pane), 0);
}

QRect TFrmMain::PlotDataView() const { return plot_->DataViewRect().translated(plot_->pos()); }

void TFrmMain::PostPlotRedraw() { QCoreApplication::postEvent(this, new QEvent(QEvent::Type(PlotRedrawEventType()))); }

void TFrmMain::customEvent(QEvent* event) {
  if (event->type() == PlotRedrawEventType()) {
    ++redrawsHandled_;
    if (redrawHandler_) Run(redrawHandler_);
    else Sync();
    return;
  }
  QMainWindow::customEvent(event);
}

void TFrmMain::keyPressEvent(QKeyEvent* event) {
  bool taken = false;
  if (keyHandler_) {
    Run([&] { taken = keyHandler_(event); });
  }
  if (taken) event->accept();
  else QMainWindow::keyPressEvent(event);
}

void TFrmMain::RegisterFocusTarget(FocusTarget target, QWidget* widget) { focusTargets_.emplace_back(target, widget); }

QMenu* TFrmMain::MenuFor(UiOrder order) {
  const int m = MenuOf(order);
  return (m >= 1 && m <= int(menus_.size())) ? menus_[m - 1] : nullptr;
}

QAction* TFrmMain::AddMenuAction(UiOrder order, const QString& caption, std::function<void()> handler) {
  QMenu* menu = MenuFor(order);
  auto* action = new QAction(caption, menu);
  connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { RunEntry(handler); });
  InsertOrdered(menu, action, order);
  menu->menuAction()->setVisible(true);
  return action;
}

QMenu* TFrmMain::AddSubMenu(UiOrder order, const QString& caption) {
  QMenu* menu = MenuFor(order);
  auto* sub = new QMenu(caption, menu);
  InsertOrdered(menu, sub->menuAction(), order);
  menu->menuAction()->setVisible(true);
  return sub;
}

QAction* TFrmMain::MenuAction(UiOrder order) const {
  const int m = MenuOf(order);
  if (m < 1 || m > int(menus_.size())) return nullptr;
  return EntryAt(menus_[m - 1], order);
}

QAction* TFrmMain::AddToolButton(UiOrder order, const QString& caption, const QString& hint,
                                 std::function<void()> handler) {
  auto* action = new QAction(caption, toolBar_);
  action->setToolTip(hint);
  connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { RunEntry(handler); });
  action->setIcon(ToolIcon(order));
  InsertOrdered(toolBar_, action, order);
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action))) {
    button->setFocusPolicy(Qt::NoFocus);  // Start can be pressed while a box still holds its text
    button->setObjectName(caption);
    if (!action->icon().isNull()) {
      button->setToolButtonStyle(ToolShowsCaption(order) ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
  }
  return action;
}

void TFrmMain::AddToolWidget(UiOrder order, QWidget* widget) {
  QAction* action = toolBar_->insertWidget(EntryAfter(toolBar_, order), widget);
  SetEntryOrder(action, order);
  RegroupSeparators(toolBar_);
}

}  // namespace zv
