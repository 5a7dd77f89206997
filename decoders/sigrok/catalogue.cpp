// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/catalogue.h"

#include <algorithm>

namespace zv::sigrok {

// Finds a decoder by binary search, which needs Decoders sorted by id, and places annotation
// classes in rows, where RowOfClass numbers the rows of DisplayRows, not those the decoder
// declares.
const DecoderInfo* Catalogue::Find(const std::string& id) const {
  const auto it = std::lower_bound(Decoders.begin(), Decoders.end(), id,
                                   [](const DecoderInfo& d, const std::string& k) { return d.Id < k; });
  return it != Decoders.end() && it->Id == id ? &*it : nullptr;
}

std::vector<RowInfo> DisplayRows(const DecoderInfo& d) {
  std::vector<RowInfo> rows = d.Rows;
  std::vector<bool> inRow(d.Classes.size(), false);
  for (const RowInfo& r : d.Rows) {
    for (int c : r.Classes) {
      // A class number outside the decoder's list is ignored here instead of being used as an
      // index.
      if (c >= 0 && size_t(c) < inRow.size()) inRow[size_t(c)] = true;
    }
  }
  // Added rows go after the declared ones, whose indexes stay as they are. Three classes with one
  // row {0, 2} give class 1 a row at index 1, and RowOfClass returns {0, 1, 0}.
  for (size_t c = 0; c < d.Classes.size(); ++c) {
    if (!inRow[c]) rows.push_back({d.Classes[c].Id, d.Classes[c].Desc, {int(c)}});
  }
  return rows;
}

std::vector<int> RowOfClass(const DecoderInfo& d) {
  std::vector<int> row(d.Classes.size(), -1);
  const std::vector<RowInfo> rows = DisplayRows(d);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int c : rows[r].Classes) {
      if (c >= 0 && size_t(c) < row.size() && row[size_t(c)] < 0) row[size_t(c)] = int(r);
    }
  }
  return row;
}

bool Stacks(const DecoderInfo& lower, const DecoderInfo& upper) {
  for (const std::string& out : lower.Outputs) {
    if (std::find(upper.Inputs.begin(), upper.Inputs.end(), out) != upper.Inputs.end()) return true;
  }
  return false;
}

}  // namespace zv::sigrok
