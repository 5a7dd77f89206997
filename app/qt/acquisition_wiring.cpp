// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tool-bar controls of the capture cycle (Start, Stop, the continuous and
// filter boxes, sample period, trigger position, depth, frequency channel,
// run LED), the glitch entries of the menu "测试" and the poll timer.
// Widgets mirror the MainForm in a sync hook; user edits go back into it.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

#include "app/acquisition.h"
#include "app/box_checks.h"
#include "app/device_commands.h"
#include "app/glitch.h"
#include "app/qt/led_widget.h"
#include "app/qt/wiring.h"
#include "model/qt/item_sync.h"
#include "model/qt/typed_key.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Key filter and exit check of a K-samples box.
class DepthBoxFilter : public QObject {
 public:
  DepthBoxFilter(WindowHost& w, FocusTarget box, void (*exitCheck)(MainForm&), QObject* parent)
      : QObject(parent), w_(w), box_(box), exit_(exitCheck) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const char32_t key = TypedKey(static_cast<QKeyEvent*>(event));
      if (key == 0) return false;
      bool accepted = false;
      w_.Run([&] { accepted = DepthBoxKeyAccepted(key, w_.Form(), box_); });
      return !accepted;
    }
    if (event->type() == QEvent::FocusOut) {
      // Left by the user for another control of the window (mouse, Tab,
      // shortcut). A message box, a menu or another window taking the focus
      // does not leave the box, nor does a check putting the focus back.
      // The check runs once the focus change is over, so that its message
      // box and its focus request do not nest inside it.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
          reason == Qt::ShortcutFocusReason)
        QTimer::singleShot(0, this, [this] { w_.Run([this] { exit_(w_.Form()); }); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  WindowHost& w_;
  FocusTarget box_;
  void (*exit_)(MainForm&);
};

// A depth box is as wide as four digits, or as the K of a longer capture
// (a file's 707032K) so that every digit shows.
void FitDepthBox(QLineEdit* edit) {
  const QFontMetrics fm = edit->fontMetrics();
  const int width = std::max(fm.horizontalAdvance("0000"), fm.horizontalAdvance(edit->text())) + 12;
  if (edit->minimumWidth() != width || edit->maximumWidth() != width) edit->setFixedWidth(width);
}

QLineEdit* AddDepthBox(WindowHost& w, UiOrder order, UiOrder labelOrder, const char* name, const QString& hint,
                       EditModel MainForm::*model, FocusTarget box, void (*exitCheck)(MainForm&)) {
  auto* edit = new QLineEdit(w.ToolBar());
  edit->setObjectName(name);
  edit->setToolTip(hint);
  edit->setMaxLength((w.Form().*model).MaxLength > 0 ? (w.Form().*model).MaxLength : 3);
  FitDepthBox(edit);
  // Every character arrives as a key press, so the key filter sees it (an
  // input method would commit text past it).
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->installEventFilter(new DepthBoxFilter(w, box, exitCheck, edit));
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [&w, model](const QString& t) { (w.Form().*model).Text = t.toStdString(); });
  w.AddToolWidget(order, edit);
  auto* k = new QLabel("K", w.ToolBar());
  k->setObjectName(QString(name) + "K");
  w.AddToolWidget(labelOrder, k);
  w.RegisterFocusTarget(box, edit);
  return edit;
}

QComboBox* AddCombo(WindowHost& w, UiOrder order, const char* name, const QString& hint, ComboModel MainForm::*model,
                    void (*onChange)(MainForm&)) {
  auto* combo = new QComboBox(w.ToolBar());
  combo->setObjectName(name);
  combo->setToolTip(hint);
  combo->setEditable(false);
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [&w, model, onChange](int index) {
    (w.Form().*model).ItemIndex = index;
    w.Run([&w, onChange] { onChange(w.Form()); });
  });
  w.AddToolWidget(order, combo);
  return combo;
}

void SyncCombo(QComboBox* combo, const ComboModel& m) {
  const QSignalBlocker block(combo);
  SyncItems(combo, int(m.Items.size()), [&](int i) { return QString::fromStdString(m.Items[size_t(i)]); });
  if (combo->currentIndex() != m.ItemIndex) combo->setCurrentIndex(m.ItemIndex);
}

QCheckBox* AddCheck(WindowHost& w, UiOrder order, const char* name, const QString& caption, const QString& hint,
                    bool MainForm::*model) {
  auto* check = new QCheckBox(caption, w.ToolBar());
  check->setObjectName(name);
  check->setToolTip(hint);
  QObject::connect(check, &QCheckBox::toggled, check, [&w, model](bool on) { w.Form().*model = on; });
  w.AddToolWidget(order, check);
  return check;
}

void NoFocus(WindowHost& w, QAction* action) {
  if (QWidget* b = w.ToolBar()->widgetForAction(action)) b->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

void WireAcquisition(WindowHost& w) {
  // Tool buttons, menu entries and the timer handler run inside w.Run().
  MainForm& f = w.Form();
  QAction* start = w.AddToolButton(UiOrder::TbBtnStart, "开始", "开始", [&f] { TbBtnStartClick(f); });
  start->setObjectName("TbBtnStart");
  NoFocus(w, start);
  QAction* stop = w.AddToolButton(UiOrder::TbBtnStop, "停止", "停止", [&f] { TbBtnStopClick(f); });
  stop->setObjectName("TbBtnStop");
  NoFocus(w, stop);

  QCheckBox* cont = AddCheck(w, UiOrder::ChbContinue, "ChbContinue", "连续", "连续工作", &MainForm::ChbContinue);
  QCheckBox* filter = AddCheck(w, UiOrder::ChbFilter, "ChbFilter", "数字滤波", "数字滤波使能", &MainForm::ChbFilter);

  QComboBox* period = AddCombo(w, UiOrder::TbCmbFre, "TbCmbFre", "采样周期", &MainForm::TbCmbFre, TbCmbFreChange);
  QLineEdit* trig = AddDepthBox(w, UiOrder::EdtTrigPst, UiOrder::LblTrigK, "EdtTrigPst", "触发位置",
                                &MainForm::EdtTrigPst, FocusTarget::EdtTrigPst, EdtTrigPstExit);
  QLineEdit* depth = AddDepthBox(w, UiOrder::EdtAddrEnd, UiOrder::LblAddrK, "EdtAddrEnd", "存储深度,最大为512K",
                                 &MainForm::EdtAddrEnd, FocusTarget::EdtAddrEnd, EdtAddrEndExit);
  QComboBox* freqChn =
      AddCombo(w, UiOrder::CmbFreqChn, "CmbFreqChn", "实时频率测试通道", &MainForm::CmbFreqChn, CmbFreqChnChange);

  auto* led = new TLedRound(w.ToolBar());
  led->setObjectName("LEDWork");
  led->setToolTip("设备运行指示灯");
  w.AddToolWidget(UiOrder::LEDWork, led);

  w.AddMenuAction(UiOrder::MenuCheck, "毛刺检测", [&f] { MenuCheckClick(f); })->setObjectName("MenuCheck");
  w.AddMenuAction(UiOrder::MenuFilter, "数字滤波", [&f] { MenuFilterClick(f); })->setObjectName("MenuFilter");

  w.SetTimerHandler([&f] { TimerPaintTimer(f); });

  w.AddSyncHook([&w, cont, filter, period, trig, depth, freqChn, led] {
    const MainForm& f = w.Form();
    {
      const QSignalBlocker b1(cont), b2(filter);
      cont->setChecked(f.ChbContinue);
      filter->setChecked(f.ChbFilter);
    }
    SyncCombo(period, f.TbCmbFre);
    SyncCombo(freqChn, f.CmbFreqChn);
    for (auto [edit, m] : {std::pair{trig, &f.EdtTrigPst}, std::pair{depth, &f.EdtAddrEnd}}) {
      if (m->MaxLength > 0 && edit->maxLength() != m->MaxLength) edit->setMaxLength(m->MaxLength);
      const QString text = QString::fromStdString(m->Text);
      if (edit->text() != text) {
        edit->setText(text);
        FitDepthBox(edit);
      }
    }
    led->SetActive(f.LEDWork);
  });
}

}  // namespace zv
