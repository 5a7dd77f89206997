// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 采集 → 连续采集设置…: how many captures the history keeps, the stop
// condition of continuous mode (a query over the decoders' annotations or
// a signal condition) and the folder every capture is written to. OK keeps
// them once the condition reads and the folder is one (the reason shown
// in the dialog otherwise).
#include <QDialog>

#include "model/main_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zv {

class ContinuousDialog : public QDialog {
 public:
  ContinuousDialog(QWidget* parent, MainForm& f);
  // Checks and keeps the settings; false (the reason shown) when they do not read.
  bool Apply();

  QSpinBox* Limit() const { return limit_; }
  QComboBox* StopKind() const { return kind_; }
  QLineEdit* StopText() const { return text_; }
  QLineEdit* Folder() const { return folder_; }
  QLabel* Problem() const { return problem_; }

 private:
  void ShowHint();
  MainForm& f_;
  QSpinBox* limit_;
  QComboBox* kind_;
  QLineEdit* text_;
  QLabel* hint_;
  QLineEdit* folder_;
  QLabel* problem_;
};

}  // namespace zv
