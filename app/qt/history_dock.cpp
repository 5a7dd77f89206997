// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/history_dock.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/qt/item_sync.h"

namespace zv {

// Shows a capture history as a list with a summary under it. Refresh fills both from the history
// and marks the capture on display, while a row the user picks goes out through OnChoose as a
// history index. Row i stands for history entry i, so list and history must stay in step.
QString HistoryLine(const HistoryEntry& e) {
  return QString("#%1  %2  %3")
      .arg(e.Number)
      .arg(QString::fromStdString(TimeOfDayText(e.TakenMs)))
      .arg(QString::fromStdString(ByteCountText(e.Bytes)));
}

QString HistoryFooter(const CaptureHistory& h) {
  return QString::fromUtf8("%1个采集，共%2（上限%3个，%4）")
      .arg(h.Size())
      .arg(QString::fromStdString(ByteCountText(h.Bytes())))
      .arg(h.Limit())
      .arg(QString::fromStdString(ByteCountText(h.MemoryLimit())));
}

HistoryDock::HistoryDock(QWidget* parent) : QDockWidget(QString::fromUtf8("采集历史"), parent) {
  setObjectName("HistoryDock");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  list_ = new QListWidget(body);
  list_->setObjectName("HistoryList");
  list_->setAccessibleName(QString::fromUtf8("采集历史"));
  footer_ = new QLabel(body);
  footer_->setObjectName("HistoryFooter");
  layout->addWidget(list_);
  layout->addWidget(footer_);
  setWidget(body);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The list reports -1 when no row is current; cast to size_t that would be a huge index.
    if (row >= 0 && OnChoose) OnChoose(size_t(row));
  });
}

void HistoryDock::Refresh(const CaptureHistory& h, const Capture* shown) {
  // Without the block, setCurrentRow below would emit currentRowChanged and call OnChoose as if
  // the user had picked the row.
  const QSignalBlocker block(list_);
  SyncItems(list_, int(h.Size()), [&](int i) { return HistoryLine(h.At(size_t(i))); });
  const std::optional<size_t> at = h.IndexOf(shown);
  list_->setCurrentRow(at ? int(*at) : -1);
  footer_->setText(HistoryFooter(h));
}

}  // namespace zv
