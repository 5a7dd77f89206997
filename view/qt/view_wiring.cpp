// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The waveform view's controls on the main window: zoom, cursor, trigger and
// edge buttons, the go-to box, the status and colour menus, the scroll bar,
// the plot's mouse and wheel, and the keyboard shortcuts. Every handler runs
// through the window's guard (WindowHost::Run; menu entries, tool buttons, the
// redraw and the key handler get it from the window) and calls the plain
// routines of view/.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

#include "model/qt/typed_key.h"
#include "model/qt/window_host.h"
#include "view/cursors.h"
#include "view/display_colors.h"
#include "view/navigation.h"
#include "view/qt/measure_wiring.h"
#include "view/qt/plot_widget.h"
#include "view/qt/view_wiring.h"
#include "view/status_display.h"

namespace zv {

namespace {

int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kButtonLeft;
    case Qt::RightButton: return kButtonRight;
    case Qt::MiddleButton: return kButtonMiddle;
    default: return 0;
  }
}

bool LeftOrRight(Qt::MouseButtons held) { return held & (Qt::LeftButton | Qt::RightButton); }

// Key filter of the go-to box: the number boxes' (EdtGotoKeyAccepted, Enter
// going to the position); keys that type nothing and shortcuts are left to
// the edit (TypedKey).
class GotoKeyFilter : public QObject {
 public:
  GotoKeyFilter(WindowHost& w, QLineEdit* edit) : QObject(edit), w_(w), edit_(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    const char32_t typed = TypedKey(static_cast<QKeyEvent*>(event));
    if (typed == 0) return false;
    MainForm& f = w_.Form();
    bool accepted = true;
    w_.Run([&] {
      f.EdtGoto.Text = edit_->text().toStdString();
      accepted = EdtGotoKeyAccepted(typed, f);
    });
    return !accepted;
  }

 private:
  WindowHost& w_;
  QLineEdit* edit_;
};

void AddToolButtons(WindowHost& w) {
  MainForm& f = w.Form();
  struct Button {
    UiOrder order;
    const char* caption;
    const char* hint;
    void (*handler)(MainForm&);
  };
  const Button buttons[] = {
      {UiOrder::TbBtnZoomIn, "放大", "放大", TbBtnZoomInClick},
      {UiOrder::TbBtnZoomFit, "适合图像", "全景图像", TbBtnZoomFitClick},
      {UiOrder::TbBtnZoomOut, "缩小", "缩小", TbBtnZoomOutClick},
      {UiOrder::TbBtnCursor1, "光标1", "光标1", TbBtnCursor1Click},
      {UiOrder::TbBtnCursor2, "光标2", "光标2", TbBtnCursor2Click},
      {UiOrder::TbBtnCursor, "适合光标", "适合光标", TbBtnCursorClick},
      {UiOrder::TbBtnTrigPst, "触发位置", "转到触发位置", TbBtnTrigPstClick},
      {UiOrder::TbBtnPreEdg, "转到上一个沿变化", "转到上一个沿变化", TbBtnPreEdgClick},
      {UiOrder::TbBtnNextEdg, "转到下一个沿变化", "转到下一个沿变化", TbBtnNextEdgClick},
  };
  for (const Button& b : buttons) {
    auto handler = b.handler;
    w.AddToolButton(b.order, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint), [&f, handler] { handler(f); });
  }

  auto* edit = new QLineEdit(QString::fromStdString(f.EdtGoto.Text));
  edit->setObjectName("EdtGoto");
  edit->setToolTip(QString::fromUtf8("转到坐标..."));
  edit->setMaximumWidth(90);
  edit->installEventFilter(new GotoKeyFilter(w, edit));
  QObject::connect(edit, &QLineEdit::textChanged, edit, [&f](const QString& t) { f.EdtGoto.Text = t.toStdString(); });
  w.AddToolWidget(UiOrder::EdtGoto, edit);
  w.RegisterFocusTarget(FocusTarget::EdtGoto, edit);
  w.AddSyncHook([edit, &f] {
    const QString text = QString::fromStdString(f.EdtGoto.Text);
    if (edit->text() != text) edit->setText(text);
  });
}

void AddStatusMenu(WindowHost& w) {
  MainForm& f = w.Form();
  struct Item {
    UiOrder order;
    const char* caption;
    void (*handler)(MainForm&);
    bool MainForm::*tick;
  };
  const Item items[] = {
      {UiOrder::MenuStaTime, "时间", MenuStaTimeClick, &MainForm::MenuStaTime},
      {UiOrder::MenuStaCoor, "坐标", MenuStaCoorClick, &MainForm::MenuStaCoor},
      {UiOrder::MenuStaAll, "时间+坐标", MenuStaAllClick, &MainForm::MenuStaAll},
      {UiOrder::MenuStaZero, "起始为0", MenuStaZeroClick, &MainForm::MenuStaZero},
      {UiOrder::MenuStaTrig, "起始为触发", MenuStaTrigClick, &MainForm::MenuStaTrig},
  };
  for (const Item& item : items) {
    auto handler = item.handler;
    QAction* a = w.AddMenuAction(item.order, QString::fromUtf8(item.caption), [&f, handler] { handler(f); });
    a->setCheckable(true);
    a->setChecked(f.*item.tick);
    auto tick = item.tick;
    w.AddSyncHook([a, &f, tick] { a->setChecked(f.*tick); });
  }
}

void AddColorMenu(WindowHost& w) {
  MainForm& f = w.Form();
  QMenu* menu = w.AddSubMenu(UiOrder::MenuColor, QString::fromUtf8("颜色设置"));
  const std::pair<const char*, uint8_t> entries[] = {
      {"通道颜色", kSlotChannel},   {"总线颜色", kSlotBus},       {"触发线颜色", kSlotTrigger},
      {"光标一颜色", kSlotCursor1}, {"光标二颜色", kSlotCursor2}, {"移动光标颜色", kSlotMoveCursor},
  };
  for (auto [caption, slot] : entries) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    QObject::connect(a, &QAction::triggered, menu, [&w, &f, s = slot] { w.Run([&] { PickColor(f, s); }); });
  }
  menu->addSeparator();
  QAction* def = menu->addAction(QString::fromUtf8("默认颜色"));
  QObject::connect(def, &QAction::triggered, menu, [&w, &f] { w.Run([&] { SetDefaultColors(f); }); });
}

// Whole wheel notches (120) out of the deltas so far; partial notches of
// fine-grained wheels add up.
int TakeNotches(int& rest, int delta) {
  rest += delta;
  const int notches = rest / 120;
  rest %= 120;
  return notches;
}

// The wheel over the scroll bar moves the window as over the plot: a page a
// notch (the scroll bar itself would move 3 samples).
class ScrollBarWheel : public QObject {
 public:
  ScrollBarWheel(WindowHost& w, std::shared_ptr<int> rest, QObject* parent)
      : QObject(parent), w_(w), rest_(std::move(rest)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* e = static_cast<QWheelEvent*>(event);
    const QPoint d = e->angleDelta();
    const int notches = TakeNotches(*rest_, d.y() != 0 ? d.y() : d.x());
    if (notches != 0) w_.Run([&] { ScrollByPages(w_.Form(), -notches); });
    e->accept();
    return true;
  }

 private:
  WindowHost& w_;
  std::shared_ptr<int> rest_;
};

void WireScrollBar(WindowHost& w, const std::shared_ptr<int>& wheelRest) {
  MainForm& f = w.Form();
  QScrollBar* sb = w.ScrollBar();
  sb->installEventFilter(new ScrollBarWheel(w, wheelRest, sb));
  // A drag notifies both signals; sliderMoved carries it.
  QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [&w, &f, sb](int action) {
    if (action == QAbstractSlider::SliderMove && sb->isSliderDown()) return;
    w.Run([&] {
      f.SbLogic.Position = sb->sliderPosition();
      SbLogicScroll(f);
    });
  });
  QObject::connect(sb, &QAbstractSlider::sliderMoved, sb, [&w, &f](int value) {
    w.Run([&] {
      f.SbLogic.Position = value;
      SbLogicScroll(f);
    });
  });
}

void WirePlot(WindowHost& w, const std::shared_ptr<int>& rest) {
  MainForm& f = w.Form();
  PlotWidget* plot = w.Plot();
  QObject::connect(
      plot, &PlotWidget::MouseDownDataView, plot,
      [&w, &f, plot](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        w.Run([&] { PlotLogicMouseDownDataView(f, ButtonCode(button), plot->XAtPixel(x), plot->YAtPixel(y)); });
      });
  QObject::connect(plot, &PlotWidget::MouseMoveDataView, plot,
                   [&w, &f, plot](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int) {
                     if (!LeftOrRight(buttons)) return;
                     w.Run([&] { PlotLogicMouseMoveDataView(f, true, plot->XAtPixel(x)); });
                   });
  QObject::connect(plot, &PlotWidget::MouseUpDataView, plot,
                   [&w, &f, plot](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int) {
                     w.Run([&] { PlotLogicMouseUpDataView(f, ButtonCode(button), plot->XAtPixel(x)); });
                   });
  // Wheel: a notch (120) scrolls one page, or with Ctrl zooms around the
  // pointer.
  QObject::connect(plot, &PlotWidget::WheelDataView, plot,
                   [&w, &f, plot, rest](int delta, Qt::KeyboardModifiers modifiers, int x, int) {
                     const int notches = TakeNotches(*rest, delta);
                     if (notches == 0) return;
                     const bool zoom = (modifiers & Qt::ControlModifier) != 0;
                     w.Run([&] {
                       if (!zoom) {
                         ScrollByPages(f, -notches);
                         return;
                       }
                       const double at = plot->XAtPixel(x);
                       for (int k = 0; k < (notches < 0 ? -notches : notches); ++k) {
                         if (notches > 0) ZoomInAt(f, at);
                         else ZoomOutAt(f, at);
                       }
                     });
                   });
}

// Shortcuts on the main window, through the same routines as the buttons.
bool ViewKey(WindowHost& w, QKeyEvent* e) {
  MainForm& f = w.Form();
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  void (*action)(MainForm&) = nullptr;
  if (mods == Qt::ControlModifier) {
    if (e->key() == Qt::Key_J) action = TbBtnTrigPstClick;
  } else if (mods == Qt::NoModifier) {
    switch (e->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal: action = TbBtnZoomInClick; break;
      case Qt::Key_Minus: action = TbBtnZoomOutClick; break;
      case Qt::Key_F: action = TbBtnZoomFitClick; break;
      case Qt::Key_Left: action = [](MainForm& m) { ScrollByPages(m, -1); }; break;
      case Qt::Key_Right: action = [](MainForm& m) { ScrollByPages(m, 1); }; break;
      case Qt::Key_Home: action = ScrollToStart; break;
      case Qt::Key_End: action = ScrollToEnd; break;
      case Qt::Key_N: action = TbBtnNextEdgClick; break;
      case Qt::Key_P: action = TbBtnPreEdgClick; break;
      default: break;
    }
  }
  if (!action) return false;
  action(f);  // the window runs its key handler inside its guard
  return true;
}

}  // namespace

void WireView(WindowHost& w) {
  MainForm& f = w.Form();
  AddToolButtons(w);
  AddStatusMenu(w);
  AddColorMenu(w);
  // One wheel over the plot and its scroll bar.
  const auto wheelRest = std::make_shared<int>(0);
  WireScrollBar(w, wheelRest);
  WirePlot(w, wheelRest);
  const std::function<void()> measured = WireMeasure(w);
  // The window runs both inside its guard.
  w.SetRedrawHandler([&f, measured] {
    WMPlotRedraw(f);
    measured();
  });
  w.SetKeyHandler([&w](QKeyEvent* e) { return ViewKey(w, e); });
}

}  // namespace zv
