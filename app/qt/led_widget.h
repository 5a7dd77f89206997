// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small round LED, the run indicator of the tool bar: bright green with a
// highlight when active, dark when out.
#include <QWidget>

namespace zv {

class TLedRound : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
 public:
  explicit TLedRound(QWidget* parent = nullptr);
  bool Active() const { return active_; }
  void SetActive(bool on);
  QSize sizeHint() const override { return {22, 22}; }
  QSize minimumSizeHint() const override { return {12, 12}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_ = false;
};

}  // namespace zv
