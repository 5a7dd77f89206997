// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/qt/frm_channel_set.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/qt/settings_dialog.h"
#include "model/qt/item_sync.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Shows a ChannelSetModel in widgets and passes user input back to it. Name edits, ticks and the
// list selection are written straight into the model; bus choices, buttons and menu entries run a
// model routine through Handle, which then calls Sync to copy the whole model onto the widgets.
// Sync silences the widgets whose signals also fire on changes made by code, so that mirroring
// does not count as input. Each showing reloads the model from the capture state, and OK commits
// it.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TFrmChannelSet::TFrmChannelSet(WindowHost& host) : QDialog(host.Window(), kSettingsDialogFlags), host_(host) {
  SetUpSettingsDialog(this, host.Window(), "FrmChannelSet", "通道设置");

  QGridLayout* rows = ChannelRows();
  QGroupBox* group = BusGroup();
  btnOK_ = DialogButton("确定", "BtnOK", this);
  auto* right = new QVBoxLayout;
  right->addWidget(group, 1);
  right->addWidget(btnOK_);
  auto* top = new QHBoxLayout(this);
  top->addLayout(rows);
  top->addSpacing(12);
  top->addLayout(right);
  // Comes after both builders and btnOK_, since it connects widgets they create.
  ConnectBusControls();

  // Context menu "MenuChannel".
  const FileMenu menu = AddFileContextMenu(
      this, [this] { Handle([this] { MenuOpenClick(model_, host_.Form()); }); },
      [this] { Handle([this] { MenuSaveClick(model_, host_.Form()); }); });
  menuOpen_ = menu.Open;
  menuSave_ = menu.Save;

  // Shows the model's defaults for now; showEvent replaces them with the capture state.
  Sync();
}

// A row per channel under the headings: number, name edit, check box, bus
// box; each control writes its row of the model.
QGridLayout* TFrmChannelSet::ChannelRows() {
  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(3);
  const char* headings[] = {"通道", "通道名称", "生效", "总线设置"};
  for (int c = 0; c < 4; ++c) rows->addWidget(new QLabel(headings[c], this), 0, c);
  // Grid row 0 holds the headings, so channel index i sits in row i + 1, the number its label and
  // object names carry too.
  for (int i = 0; i < kChannels; ++i) {
    rows->addWidget(new QLabel(QString("%1.").arg(i + 1), this), i + 1, 0);
    edtChn_[i] = new QLineEdit(this);
    edtChn_[i]->setObjectName(QString("EdtChn%1").arg(i + 1));
    edtChn_[i]->setMaxLength(kChannelNameChars);
    rows->addWidget(edtChn_[i], i + 1, 1);
    chbChn_[i] = new QCheckBox("有效", this);
    chbChn_[i]->setObjectName(QString("ChbChn%1").arg(i + 1));
    rows->addWidget(chbChn_[i], i + 1, 2);
    cmbGrpChn_[i] = new QComboBox(this);
    cmbGrpChn_[i]->setObjectName(QString("CmbGrpChn%1").arg(i + 1));
    cmbGrpChn_[i]->setEditable(false);
    cmbGrpChn_[i]->setMinimumContentsLength(10);
    rows->addWidget(cmbGrpChn_[i], i + 1, 3);

    // textEdited reports typing only, so the setText in Sync does not come back here. toggled also
    // fires on setChecked, which is why Sync blocks the check box.
    connect(edtChn_[i], &QLineEdit::textEdited, this,
            [this, i](const QString& t) { model_.Rows[i].Name = t.toStdString(); });
    connect(chbChn_[i], &QCheckBox::toggled, this, [this, i](bool on) { model_.Rows[i].Valid = on; });
    // A bus choice goes through Handle because it also changes the row's tick and whether the
    // check box is enabled, which must then be shown.
    connect(cmbGrpChn_[i], &QComboBox::activated, this,
            [this, i](int pos) { Handle([this, i, pos] { SelectRowBus(model_, i, pos); }); });
  }
  return rows;
}

// "总线名称": the bus name edit, 增加 and 删除, the bus list, 上移 and 下移.
QGroupBox* TFrmChannelSet::BusGroup() {
  auto* group = new QGroupBox("总线名称", this);
  group->setObjectName("GrbGroup");
  edtGroup_ = new QLineEdit(group);
  edtGroup_->setObjectName("EdtGroup");
  edtGroup_->setMaxLength(kChannelNameChars);
  btnAdd_ = DialogButton("增加", "BtnAdd", group);
  btnDel_ = DialogButton("删除", "BtnDel", group);
  lstGroup_ = new QListWidget(group);
  lstGroup_->setObjectName("LstGroup");
  lstGroup_->setSelectionMode(QAbstractItemView::SingleSelection);
  btnUp_ = DialogButton("上移", "BtnUp", group);
  btnDown_ = DialogButton("下移", "BtnDown", group);
  auto* g = new QVBoxLayout(group);
  g->addWidget(edtGroup_);
  auto* addDel = new QHBoxLayout;
  addDel->addWidget(btnAdd_);
  addDel->addWidget(btnDel_);
  g->addLayout(addDel);
  g->addWidget(lstGroup_, 1);
  auto* upDown = new QHBoxLayout;
  upDown->addWidget(btnUp_);
  upDown->addWidget(btnDown_);
  g->addLayout(upDown);
  return group;
}

// The bus controls and OK run the model's handlers; OK closes the dialog
// once its check passed.
void TFrmChannelSet::ConnectBusControls() {
  connect(edtGroup_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.EdtGroup = t.toStdString(); });
  // Also fires when code changes the current row, with -1 for none. Unblocked, refilling the list
  // in Sync could overwrite the model's selection.
  connect(lstGroup_, &QListWidget::currentRowChanged, this, [this](int row) { model_.LstGroupIndex = row; });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { Handle([this] { BtnAddClick(model_); }); });
  connect(btnDel_, &QPushButton::clicked, this, [this] { Handle([this] { BtnDelClick(model_); }); });
  connect(btnUp_, &QPushButton::clicked, this, [this] { Handle([this] { BtnUpClick(model_); }); });
  connect(btnDown_, &QPushButton::clicked, this, [this] { Handle([this] { BtnDownClick(model_); }); });
  connect(btnOK_, &QPushButton::clicked, this, [this] {
    // Set only after BtnOKClick has returned, so a handler that does not get to its end leaves the
    // dialog open.
    bool done = false;
    Handle([&] {
      BtnOKClick(model_, host_.Form());
      done = true;
    });
    if (done) accept();
  });
}

// Sync follows even when the model refused the request, so the widgets show what the model holds
// and not what was clicked.
void TFrmChannelSet::Handle(const std::function<void()>& handler) {
  host_.Run(handler);
  Sync();
}

void TFrmChannelSet::Sync() {
  const std::vector<std::string> items = model_.BusBoxItems();
  QStringList names;
  for (const std::string& s : items) names << Q(s);
  for (int i = 0; i < kChannels; ++i) {
    const ChannelRow& r = model_.Rows[i];
    const QString name = Q(r.Name);
    // Equal text is left alone, as setText would move the cursor to the end. The limit is set
    // before the text, because QLineEdit cuts text to its maximum length: a name of 10 characters
    // raises it to 10, a later one of 5 brings it back to 8.
    if (edtChn_[i]->text() != name) {
      // A longer name from a file is shown whole; typing stays within 8.
      edtChn_[i]->setMaxLength(std::max<int>(kChannelNameChars, int(name.size())));
      edtChn_[i]->setText(name);
    }
    const QSignalBlocker blockCheck(chbChn_[i]);
    chbChn_[i]->setChecked(r.Valid);
    chbChn_[i]->setEnabled(r.ValidEnabled);
    QComboBox* box = cmbGrpChn_[i];
    const QSignalBlocker blockBox(box);
    SyncItems(box, names);
    box->setCurrentIndex(r.Grp);
  }
  {
    const QSignalBlocker blockList(lstGroup_);
    SyncItems(lstGroup_, names.mid(1));
    lstGroup_->setCurrentRow(model_.LstGroupIndex);
    if (model_.LstGroupIndex < 0) lstGroup_->clearSelection();
  }
  if (edtGroup_->text() != Q(model_.EdtGroup)) edtGroup_->setText(Q(model_.EdtGroup));
}

// Every showing starts from the capture state.
void TFrmChannelSet::showEvent(QShowEvent* event) {
  // A spontaneous show event comes from the window system, for example on restoring a minimized
  // window. Reloading then would discard unsaved edits.
  if (!event->spontaneous()) Handle([this] { Reload(model_, host_.Form().St.Channels); });
  QDialog::showEvent(event);
}

}  // namespace zv
