// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 采集历史 dock: one line per capture of the history (its number, time
// of day and cost), the one shown selected; a click shows another. Its
// footer says what the history holds and its bounds.
#include <QDockWidget>
#include <functional>

#include "model/capture_history.h"

class QLabel;
class QListWidget;

namespace zv {

class HistoryDock : public QDockWidget {
 public:
  explicit HistoryDock(QWidget* parent);
  // The lines of h, the capture shown (null: none of the history) selected.
  void Refresh(const CaptureHistory& h, const Capture* shown);
  // A line chosen by the user: the index into the history.
  std::function<void(size_t)> OnChoose;
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_;
  QLabel* footer_;
};

// "#12  12:03:04.125  89 KB"
QString HistoryLine(const HistoryEntry& e);
// "32个采集，共2.8 MB（上限32个，1.0 GB）"
QString HistoryFooter(const CaptureHistory& h);

}  // namespace zv
