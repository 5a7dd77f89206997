// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The result list's model: rows straight from a decode's Listing, so a list
// of a hundred thousand lines is shown at once (the view asks only for the
// rows it paints).
#include <QAbstractListModel>
#include <memory>

#include "decoders/decode_frame.h"

namespace zv {

class ListingModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  // Shows result's lines (nothing for null); the model keeps it alive.
  void SetResult(std::shared_ptr<const DecodeResult> result);
  const std::shared_ptr<const DecodeResult>& Result() const { return result_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const DecodeResult> result_;
};

}  // namespace zv
