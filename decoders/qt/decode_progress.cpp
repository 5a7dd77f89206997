// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/decode_progress.h"

#include <QEvent>
#include <QLabel>

namespace zv {

// Lays a busy bar and a text label over a window as plain children outside its layout, so they
// must be placed by hand. The constructor builds both hidden and watches the window's resizes;
// SetBusy sets the text, places and shows them, and Place computes the positions from the window's
// width and the lower edge of the widget above.
DecodeProgress::DecodeProgress(QWidget* over, QWidget* below) : QProgressBar(over), below_(below) {
  setObjectName("PrgDecode");
  setAccessibleName("解码进度");
  setRange(0, 0);  // busy: a run's length is not known ahead
  setFormat("解码中…");
  setTextVisible(true);
  setFixedSize(140, 18);
  label_ = new QLabel(over);
  label_->setObjectName("LblDecode");
  label_->setAutoFillBackground(true);
  label_->setContentsMargins(4, 0, 4, 0);
  label_->setFixedHeight(18);
  over->installEventFilter(this);
  hide();
  label_->hide();
}

void DecodeProgress::SetBusy(bool busy, const QString& what) {
  label_->setText(what.isEmpty() ? QString("解码中…") : "解码中：" + what);
  setAccessibleDescription(label_->text());
  if (busy) {
    // Sized to the new text first, since Place reads the label's width.
    label_->adjustSize();
    Place();
    raise();
    label_->raise();
  }
  setVisible(busy);
  label_->setVisible(busy);
}

bool DecodeProgress::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parent() && e->type() == QEvent::Resize) Place();
  return QProgressBar::eventFilter(watched, e);
}

void DecodeProgress::Place() {
  const QWidget* over = parentWidget();
  const int top = below_ ? below_->mapTo(over, QPoint(0, below_->height())).y() : 0;
  // The bar moves first because the label is placed from its x. In a window 800 wide the bar
  // starts at 800 - 140 - 8 = 652, and a label 100 wide at 548; a narrow window stops both at 0.
  move(std::max(0, over->width() - width() - 8), top + 6);
  label_->move(std::max(0, x() - label_->width() - 4), top + 6);
}

}  // namespace zv
