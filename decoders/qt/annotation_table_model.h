// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoded-data table's lines as a Qt model over AnnotationTable: no
// widget per line, so 100,000 lines scroll as ten do.
#include <QAbstractTableModel>

#include "decoders/annotation_table.h"

namespace zv {

class AnnotationTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  AnnotationTableModel(const AnnotationTable& table, const SampleRate& periodNs, QObject* parent)
      : QAbstractTableModel(parent), table_(table), period_(periodNs) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(table_.Size()); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : AnnotationTable::kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // Around a change of the table underneath.
  void Begin() { beginResetModel(); }
  void End() { endResetModel(); }

 private:
  const AnnotationTable& table_;
  const SampleRate& period_;
};

}  // namespace zv
