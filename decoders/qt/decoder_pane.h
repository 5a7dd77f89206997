// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoder pane under the plot: one labelled row per shown annotation
// row of the store's runs, drawn on the plot's X axis (the same samples at
// the same pixels, the cursors and trigger line through it). Boxes show the
// longest of their texts that fits, coloured by class (errors red); items
// narrower than a pixel are merged into marks. A decoder's rows collapse
// into one; more rows than the pane holds scroll (the wheel over the labels,
// the scroll bar). Hover shows an item's full text and times; a click and
// the context menu go to the handlers set. From the keyboard: Up/Down pick
// a row, Left/Right its items (each handed to OnClick), the Menu key opens
// the row's context menu, its entries' shortcuts go to OnRowKey.
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "decoders/annotation_layout.h"
#include "decoders/annotations.h"
#include "decoders/qt/match_marks.h"

class QKeySequence;
class QScrollBar;

namespace zv {

class PlotModel;
class WindowHost;

class DecoderPane : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 22;

  DecoderPane(WindowHost& host, const AnnotationStore& store, QWidget* parent = nullptr);

  struct ShownRow {
    AnnotationStore::RunId Id = 0;
    uint16_t Row = 0;
    bool Collapsed = false;  // the one row of a collapsed decoder
  };
  struct Hit {
    ShownRow Where;
    size_t Index = 0;
  };
  // The rows drawn, top to bottom, scrolled or not: every run's rows the
  // user did not hide (one of a collapsed run's), a row for an entry's note.
  std::vector<ShownRow> Rows() const;
  // The row at pane pixel y (scrolled).
  std::optional<ShownRow> RowAt(int y) const;
  std::optional<Hit> HitAt(QPoint pos) const;
  // "Data = 0x5A\n开始：1250 / 25us\n结束：..." for the item at pos.
  QString ToolTipAt(QPoint pos) const;

  // The first row in sight, and scrolling (clamped to the rows there are).
  int FirstRow() const { return firstRow_; }
  void ScrollTo(int firstRow);
  int RowsInSight() const;
  // Scrolls row `row` of run id (its collapsed row) into sight.
  void ShowRow(AnnotationStore::RunId id, uint16_t row);
  void SetCollapsed(AnnotationStore::RunId id, bool collapsed);
  bool Collapsed(AnnotationStore::RunId id) const;
  // The row and item the keyboard is on (none: -1 / nullopt).
  int FocusRow() const { return focusRow_; }
  std::optional<size_t> FocusItem() const { return focusItem_; }

  // For assistive tools (pane_accessible.cpp): a row's label, "12个注释"
  // (or its note), item k's longest text.
  QString RowLabel(const ShownRow& r) const;
  QString RowSummary(const ShownRow& r) const;
  QString ItemText(const ShownRow& r, size_t k) const;

  // The data area: the plot's data view, in pane pixels.
  int DataLeft() const;
  int DataWidth() const;

  // Paints the pane into `size` pixels (the widget's paint and the tests).
  void RenderTo(QPainter& p, QSize size) const;
  QImage RenderImage(QSize size) const;

  // After the store changed: height follows the rows, hidden when empty.
  void StoreChanged();
  // The table search's matches, framed in their rows.
  void SetMarks(MatchMarks marks) {
    marks_ = std::move(marks);
    update();
  }

  std::function<void(const Hit&)> OnClick;
  std::function<void(QPoint globalPos, std::optional<ShownRow> row)> OnContextMenu;
  // A key pressed on the focused row (its context menu's shortcuts); true
  // when it was one.
  std::function<bool(const QKeySequence& key, const ShownRow& row)> OnRowKey;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;

 private:
  const AnnotationRun* RunOf(AnnotationStore::RunId id) const;
  void PlaceBar();
  void MoveFocusItem(int step);
  // Tells assistive tools where the keyboard is.
  void FocusMoved();

  WindowHost& host_;
  const AnnotationStore& store_;
  mutable RowLayout layout_;
  MatchMarks marks_;
  QScrollBar* bar_;
  std::vector<AnnotationStore::RunId> collapsed_;
  int firstRow_ = 0;
  int focusRow_ = -1;
  std::optional<size_t> focusItem_;
};

// The pane's accessible interface (a list of its rows), installed once.
void InstallPaneAccessibility();

// Fill colour of class c of a run: errors red, the others from a palette
// without red.
QColor AnnotationColor(const AnnotationRun& run, uint16_t c);

// The rows a pane over store shows with the runs of `collapsed` collapsed.
std::vector<DecoderPane::ShownRow> PaneRows(const AnnotationStore& store,
                                            const std::vector<AnnotationStore::RunId>& collapsed = {});

// Paints rows [first, ...) of `rows` into `size` pixels: labels left of the
// data area [left, left + width), the rows on the X axis of `plot`, its
// trigger and cursor lines through them (the pane's paint, the
// benchmarks); focus: the row and item the keyboard is on.
void PaintAnnotationRows(QPainter& p, QSize size, int left, int width, const PlotModel& plot,
                         const AnnotationStore& store, RowLayout& layout,
                         const std::vector<DecoderPane::ShownRow>& rows, int first = 0,
                         std::optional<DecoderPane::Hit> focus = std::nullopt, const MatchMarks* marks = nullptr);
inline void PaintAnnotationRows(QPainter& p, QSize size, int left, int width, const PlotModel& plot,
                                const AnnotationStore& store, RowLayout& layout) {
  PaintAnnotationRows(p, size, left, width, plot, store, layout, PaneRows(store));
}

}  // namespace zv
