// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A busy bar over a window's top right corner, just under a widget of it
// (the tool bar: over the plot), while decoders run off the window's
// thread, and beside it what runs ("解码中：spi, spiflash"; a busy bar
// draws no text of its own); hidden otherwise. Both follow the window's
// size and take no room in any layout.
#include <QProgressBar>

class QLabel;

namespace zv {

class DecodeProgress : public QProgressBar {
  Q_OBJECT
 public:
  DecodeProgress(QWidget* over, QWidget* below);
  // what: the decoders running, for the text beside the bar.
  void SetBusy(bool busy, const QString& what = {});
  QLabel* Label() const { return label_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Place();
  QWidget* below_;
  QLabel* label_;
};

}  // namespace zv
