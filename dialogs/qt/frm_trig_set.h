// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "触发设置": a thin mirror of a TrigSetModel (dialogs/trig_set.h).
#include <QDialog>
#include <array>
#include <functional>

#include "dialogs/trig_set.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {

class WindowHost;

class TFrmTrigSet : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmTrigSet(WindowHost& host);

  const TrigSetModel& Model() const { return model_; }
  // i is the channel index from 0 and is not range-checked here or in the getters below.
  QLabel* Label(int i) const { return label_[i]; }
  QCheckBox* ChbEn(int i) const { return chbEn_[i]; }
  // The radio button of row i for a level (High, Low, Rising, Falling).
  QRadioButton* Rdb(int i, TrigLevel level) const { return rdb_[i][int(level)]; }
  QPushButton* BtnOK() const { return btnOK_; }
  QPushButton* BtnCancel() const { return btnCancel_; }
  QAction* MenuOpen() const { return menuOpen_; }
  QAction* MenuSave() const { return menuSave_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Handle(const std::function<void()>& handler);
  void Sync();

  WindowHost& host_;
  TrigSetModel model_;
  std::array<QLabel*, kChannels> label_{};
  std::array<QCheckBox*, kChannels> chbEn_{};
  // The second index is a TrigLevel value from 0 to 3, so Rdb must not be called with None.
  std::array<std::array<QRadioButton*, 4>, kChannels> rdb_{};
  std::array<QButtonGroup*, kChannels> group_{};
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QAction* menuOpen_ = nullptr;
  QAction* menuSave_ = nullptr;
};

}  // namespace zv
