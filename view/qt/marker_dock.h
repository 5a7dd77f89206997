// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 标记 dock: the markers in the order of their samples with their
// times, names (edited in place), colours and notes; a double-click on a
// time centres the view on it; the distance of the two markers selected;
// add, colour and delete buttons.
#include <QDockWidget>
#include <functional>

class QLabel;
class QTableWidget;

namespace zv {

class WindowHost;

class MarkerDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit MarkerDock(WindowHost& w);
  // Lists the markers again (when they or the time origin changed).
  void Refresh();
  QTableWidget* Table() const { return table_; }
  QLabel* DistanceLabel() const { return distance_; }
  // The ids of the markers selected, in list order.
  std::vector<uint64_t> SelectedIds() const;

 private:
  void Edited(int row, int column);
  void ShowDistance();

  WindowHost& w_;
  QTableWidget* table_ = nullptr;
  QLabel* distance_ = nullptr;
  bool filling_ = false;
};

}  // namespace zv
