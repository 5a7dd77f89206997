// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoded-data table dock ("解码数据表"): the table's lines through
// AnnotationTableModel, filters by
// decoder and row, a search with next and previous, the CSV and text
// exports and a line's copy. Selecting a line hands it to OnSelect.
#include <QDockWidget>
#include <functional>
#include <optional>
#include <string>

#include "decoders/annotation_table.h"
#include "decoders/qt/annotation_table_model.h"
#include "decoders/table_query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace zv {

class WindowHost;

class DecodedTableDock : public QDockWidget {
  Q_OBJECT
 public:
  DecodedTableDock(WindowHost& host, const AnnotationStore& store);

  // After the store changed (new runs, a removed one, a new capture).
  void StoreChanged(const SampleRate& rate);
  // The times' origin (TimeOrigin): the time column redrawn when it moved.
  void SetTimeOrigin(int64_t origin);
  const AnnotationTable& Table() const { return table_; }
  QTableView* View() const { return view_; }

  // "下一个" / "上一个": the next match of the search box's query
  // (decoders/query.h) from the selected line, its lines selected and its
  // span handed to OnSelect; the count beside the box ("第2/5个匹配"), a
  // message when none, the error with its character when it does not read.
  void FindNext(bool forward);
  // The selected line to the clipboard (Ctrl+C, the view's context menu).
  void CopyLine();
  void ExportCsv();
  void ExportText();
  // The bytes of the selected line's row, or of the match stepped to, as
  // .bin or hex text (decoders/byte_export.h); a message when there are none.
  void ExportBytes(bool ofMatch, bool hex);
  void Select(long line);
  // The matches of the last search (nothing before one, or after the table
  // or the query changed).
  const std::optional<TableMatches>& Matches() const { return matches_; }

  std::function<void(const AnnotationRef& a)> OnSelect;
  // After the search's matches changed (the pane draws them).
  std::function<void()> OnMatches;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillDecoders();
  void FillRows();
  void ApplyFilter();
  void ForgetMatches();
  void SelectMatch(long m);

  WindowHost& host_;
  const AnnotationStore& store_;
  AnnotationTable table_;
  SampleRate period_;
  AnnotationTableModel* model_;
  QComboBox* decoder_;
  QComboBox* row_;
  QLineEdit* search_;
  QLabel* found_;
  QTableView* view_;
  bool filling_ = false;
  std::optional<TableMatches> matches_;
  std::string matchesOf_;  // the query they are of
  long current_ = -1;      // the match stepped to
  bool selecting_ = false;
};

inline constexpr const char* kTextNotFound = "没有找到";

}  // namespace zv
