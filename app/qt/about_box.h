// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QDialog>

class QLabel;

namespace zv {

struct CaptureState;

// "关于..": product, software version and the versions the analyser reported
// at the last query. Not modal; the main window stays enabled.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const CaptureState& state, QWidget* parent = nullptr);
  QLabel* LblSw() const { return lblSw_; }
  QLabel* LblHw() const { return lblHw_; }
  QLabel* LblFw() const { return lblFw_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const CaptureState& state_;
  QLabel* lblSw_;
  QLabel* lblHw_;
  QLabel* lblFw_;
};

}  // namespace zv
