// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/listing_model.h"

namespace zv {

// Serves a decode's lines to a Qt view straight from the shared result; SetResult swaps it inside
// a model reset, so the view drops what it knew of the old rows.
void ListingModel::SetResult(std::shared_ptr<const DecodeResult> result) {
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows have no children.
  if (parent.isValid() || !result_) return 0;
  return int(result_->Lines.Size());
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !result_ || !index.isValid() || size_t(index.row()) >= result_->Lines.Size())
    return {};
  const std::string_view line = result_->Lines.Line(size_t(index.row()));
  return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

}  // namespace zv
