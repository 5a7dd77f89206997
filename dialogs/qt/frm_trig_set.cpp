// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/qt/frm_trig_set.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/qt/settings_dialog.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Shows a TrigSetModel as one row per channel, with an enable box and four radio buttons for the
// trigger condition. Clicks write directly into the model's rows, while OK, the file menu and each
// showing run a model routine through Handle, which ends with Sync copying the model back to the
// widgets. The position of a button in its row, its id in the button group and its TrigLevel value
// are the same number, so the order of these tables must follow the enum.
constexpr const char* kRadioName[4] = {"RdbTrigHi", "RdbTrigLo", "RdbTrigRi", "RdbTrigFl"};
// The captions repeat because the column headings tell levels from edges.
constexpr const char* kRadioCaption[4] = {"1", "0", "1", "0"};

}  // namespace

TFrmTrigSet::TFrmTrigSet(WindowHost& host) : QDialog(host.Window(), kSettingsDialogFlags), host_(host) {
  SetUpSettingsDialog(this, host.Window(), "FrmTrigSet", "触发设置");

  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(3);
  rows->setHorizontalSpacing(14);
  const char* headings[] = {"序号", "名称", "有效", "高电平", "低电平", "上升沿", "下降沿"};
  for (int c = 0; c < 7; ++c) rows->addWidget(new QLabel(headings[c], this), 0, c);
  for (int i = 0; i < kChannels; ++i) {
    rows->addWidget(new QLabel(QString("%1.").arg(i + 1), this), i + 1, 0);
    label_[i] = new QLabel("Channel", this);
    label_[i]->setObjectName(QString("Label%1").arg(i + 1));
    label_[i]->setMinimumWidth(label_[i]->fontMetrics().horizontalAdvance("MMMMMMMM"));
    rows->addWidget(label_[i], i + 1, 1);
    chbEn_[i] = new QCheckBox("EN.", this);
    chbEn_[i]->setObjectName(QString("ChbEn%1").arg(i + 1));
    rows->addWidget(chbEn_[i], i + 1, 2);
    // Each row needs a group of its own. Radio buttons with the same parent exclude one another by
    // default, so without groups only one of the 64 could be checked.
    group_[i] = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
      rdb_[i][k] = new QRadioButton(kRadioCaption[k], this);
      rdb_[i][k]->setObjectName(QString("%1%2").arg(kRadioName[k]).arg(i + 1));
      group_[i]->addButton(rdb_[i][k], k);
      rows->addWidget(rdb_[i][k], i + 1, 3 + k);
    }
    connect(chbEn_[i], &QCheckBox::toggled, this, [this, i](bool on) { model_.Rows[i].En = on; });
    // A change of choice reports twice, once for the button going off and once for the one going
    // on. Only the second carries the new level.
    connect(group_[i], &QButtonGroup::idToggled, this, [this, i](int id, bool on) {
      if (on) model_.Rows[i].Radio = TrigLevel(id);
    });
  }

  btnOK_ = DialogButton("确定", "BtnOK", this);
  btnCancel_ = DialogButton("取消", "BtnCancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* top = new QVBoxLayout(this);
  top->addLayout(rows);
  top->addSpacing(8);
  top->addLayout(buttons);

  connect(btnOK_, &QPushButton::clicked, this, [this] {
    // Stays false if the handler does not return, so the dialog closes only when BtnOKClick says
    // so.
    bool close = false;
    Handle([&] { close = BtnOKClick(model_, host_.Form()); });
    if (close) accept();
  });
  // Runs no handler, so the edits stay in the model uncommitted until the next showing fills it
  // afresh.
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });

  // Context menu "MenuTrig".
  const FileMenu menu = AddFileContextMenu(
      this, [this] { Handle([this] { MenuOpenClick(model_, host_.Form()); }); },
      [this] { Handle([this] { MenuSaveClick(model_, host_.Form()); }); });
  menuOpen_ = menu.Open;
  menuSave_ = menu.Save;

  Sync();
}

void TFrmTrigSet::Handle(const std::function<void()>& handler) {
  host_.Run(handler);
  Sync();
}

void TFrmTrigSet::Sync() {
  for (int i = 0; i < kChannels; ++i) {
    const TrigRow& r = model_.Rows[i];
    label_[i]->setText(QString::fromStdString(r.Label));
    const QSignalBlocker blockCheck(chbEn_[i]);
    chbEn_[i]->setChecked(r.En);
    // Blocking the group is enough, as the model listens to the group's signal and not to the
    // buttons. Otherwise setChecked would write back into the row being shown.
    const QSignalBlocker blockGroup(group_[i]);
    if (r.Radio == TrigLevel::None) {
      // An exclusive group keeps one button checked: clear it outside.
      group_[i]->setExclusive(false);
      for (QRadioButton* b : rdb_[i]) b->setChecked(false);
      group_[i]->setExclusive(true);
    } else {
      // Checking one button of an exclusive group unchecks the others. None has no button and must
      // not be used as an index, hence the branch above.
      rdb_[i][int(r.Radio)]->setChecked(true);
    }
  }
}

// Every showing starts from the capture state's words.
void TFrmTrigSet::showEvent(QShowEvent* event) {
  // Window system shows, such as restoring from minimized, are left out so that they do not
  // overwrite edits in progress.
  if (!event->spontaneous()) Handle([this] { FormActivate(model_, host_.Form().St); });
  QDialog::showEvent(event);
}

}  // namespace zv
