// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 比较 dock: how the compared capture is placed (on the first samples,
// the triggers or an offset) and the edge tolerance, what the comparison
// found, the previous and next difference, and the list of differences
// (first sample, time, length, channels); a row picked centres the view on it.
#include <QDockWidget>
#include <functional>
#include <memory>

#include "files/compare_commands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zv {

class WindowHost;
class DiffTableModel;

class CompareDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit CompareDock(WindowHost& w);

  // The options as the boxes give them; throws ConversionError for a box
  // that holds no whole number.
  DiffOptions Options() const;
  // Shows a comparison (or none) and its summary.
  void Show(const Comparison& c, const MainForm& f);

  QComboBox* AlignBox() const { return align_; }
  QLineEdit* OffsetBox() const { return offset_; }
  QLineEdit* ToleranceBox() const { return tolerance_; }
  QPushButton* AgainButton() const { return again_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* NextButton() const { return next_; }
  QLabel* Summary() const { return summary_; }
  QTableView* Table() const { return table_; }

 signals:
  void RowPicked(int row);

 private:
  QComboBox* align_;
  QLineEdit* offset_;
  QLineEdit* tolerance_;
  QPushButton* again_;
  QPushButton* previous_;
  QPushButton* next_;
  QLabel* summary_;
  QTableView* table_;
  DiffTableModel* model_;
};

}  // namespace zv
