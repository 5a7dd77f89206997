// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The "测量" dock: per shown channel, its edges, cycles and pulses between
// the two cursors (view/measurements.h computes them; this only shows them).
#include <QDockWidget>

#include "view/measurements.h"

class QLabel;
class QTableWidget;

namespace zv {

class MeasureDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit MeasureDock(QWidget* parent = nullptr);

  void Show(const Measurements::Table& table);
  QTableWidget* Table() const { return table_; }
  QLabel* RangeLabel() const { return range_; }

 private:
  QLabel* range_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace zv
