// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "通道设置": a thin mirror of a ChannelSetModel (dialogs/channel_set.h).
// User input goes into the model, every handler runs through the main
// window's guard and the model is mirrored back onto the widgets.
#include <QDialog>
#include <array>
#include <functional>

#include "dialogs/channel_set.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zv {

class WindowHost;

class TFrmChannelSet : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmChannelSet(WindowHost& host);

  const ChannelSetModel& Model() const { return model_; }
  // i is the channel index from 0, below kChannels, and is not checked; EdtChn(0) is the control
  // named EdtChn1.
  QLineEdit* EdtChn(int i) const { return edtChn_[i]; }
  QCheckBox* ChbChn(int i) const { return chbChn_[i]; }
  QComboBox* CmbGrpChn(int i) const { return cmbGrpChn_[i]; }
  QLineEdit* EdtGroup() const { return edtGroup_; }
  QListWidget* LstGroup() const { return lstGroup_; }
  QPushButton* BtnAdd() const { return btnAdd_; }
  QPushButton* BtnDel() const { return btnDel_; }
  QPushButton* BtnUp() const { return btnUp_; }
  QPushButton* BtnDown() const { return btnDown_; }
  QPushButton* BtnOK() const { return btnOK_; }
  QAction* MenuOpen() const { return menuOpen_; }
  QAction* MenuSave() const { return menuSave_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QGridLayout* ChannelRows();
  QGroupBox* BusGroup();
  void ConnectBusControls();
  void Handle(const std::function<void()>& handler);
  void Sync();

  // Held by reference and used by each handler, so the host must outlive the dialog.
  WindowHost& host_;
  ChannelSetModel model_;
  // Filled by ChannelRows. The widgets belong to the dialog as their Qt parent, so these pointers
  // are not deleted here.
  std::array<QLineEdit*, kChannels> edtChn_{};
  std::array<QCheckBox*, kChannels> chbChn_{};
  std::array<QComboBox*, kChannels> cmbGrpChn_{};
  QLineEdit* edtGroup_ = nullptr;
  QListWidget* lstGroup_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnDel_ = nullptr;
  QPushButton* btnUp_ = nullptr;
  QPushButton* btnDown_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QAction* menuOpen_ = nullptr;
  QAction* menuSave_ = nullptr;
};

}  // namespace zv
