#pragma once
// The decoder pane under the plot: one labelled row per shown annotation
// row of the store's runs, drawn on the plot's X axis (the same samples at
// the same pixels, the cursors and trigger line through it). Boxes show the
// longest of their texts that fits, coloured by class (errors red); items
// narrower than a pixel are merged into marks. Hover shows an item's full
// text and times; a click and the context menu go to the handlers set.
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "decoders/annotation_layout.h"
#include "decoders/annotations.h"
#include "decoders/qt/match_marks.h"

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
  };
  struct Hit {
    ShownRow Where;
    size_t Index = 0;
  };
  // The rows drawn, top to bottom: every run's rows the user did not hide.
  std::vector<ShownRow> Rows() const;
  std::optional<ShownRow> RowAt(int y) const;
  std::optional<Hit> HitAt(QPoint pos) const;
  // "Data = 0x5A\n开始：1250 / 25us\n结束：..." for the item at pos.
  QString ToolTipAt(QPoint pos) const;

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

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;

 private:
  const AnnotationRun* RunOf(AnnotationStore::RunId id) const;

  WindowHost& host_;
  const AnnotationStore& store_;
  mutable RowLayout layout_;
  MatchMarks marks_;
};

// Fill colour of class c of a run: errors red, the others from a palette
// without red.
QColor AnnotationColor(const AnnotationRun& run, uint16_t c);

// Paints the shown rows of a store into `size` pixels: labels left of the
// data area [left, left + width), the rows on the X axis of `plot`, its
// trigger and cursor lines through them (the pane's paint, the benchmarks).
void PaintAnnotationRows(QPainter& p, QSize size, int left, int width, const PlotModel& plot,
                         const AnnotationStore& store, RowLayout& layout, const MatchMarks* marks = nullptr);

}  // namespace zv
