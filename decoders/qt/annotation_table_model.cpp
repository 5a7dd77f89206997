// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/annotation_table_model.h"

namespace zv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Display text is the one role answered. The row is checked against the table's present size, so
// an index past its end gives an empty value, not a read beyond the lines.
QVariant AnnotationTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= table_.Size()) return {};
  return Q(table_.Cell(size_t(index.row()), index.column(), period_));
}

QVariant AnnotationTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return QString(AnnotationTable::ColumnTitle(section));
  // Lines are numbered from 1: section 0 shows 1.
  return section + 1;
}

}  // namespace zv
