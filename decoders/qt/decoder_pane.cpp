// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/decoder_pane.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "decoders/decode_frame.h"
#include "model/form_reads.h"
#include "model/plot_model.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Drives a pane of annotation rows laid out on the plot's X axis. PaneRows flattens the store into
// a row list that is rebuilt at each use, and firstRow_ and focusRow_ are indices into that list.
// Painting, hit testing, scrolling and the keyboard all go through it, so StoreChanged has to run
// after the store or the collapsed set changes to bring both indices back into range. Mouse and
// key input ends as a Hit or a ShownRow handed to the callbacks, which do the actual work.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

// A collapsed run whose row 0 is hidden is represented by row 1, so {Id, 1, true} is its only
// entry. A run with all its rows hidden gets no entry, nor does a store entry with neither run nor
// note.
std::vector<DecoderPane::ShownRow> PaneRows(const AnnotationStore& store,
                                            const std::vector<AnnotationStore::RunId>& collapsed) {
  std::vector<DecoderPane::ShownRow> rows;
  for (const AnnotationStore::Entry& e : store.Entries()) {
    if (!e.Run && !e.Note.empty()) rows.push_back({e.Id, 0, false});  // one row saying why it has none
    if (!e.Run) continue;
    const bool folded = std::find(collapsed.begin(), collapsed.end(), e.Id) != collapsed.end();
    for (size_t r = 0; r < e.Run->RowCount(); ++r) {
      if (store.RowHidden(e.Id, r)) continue;
      rows.push_back({e.Id, uint16_t(r), folded});
      if (folded) break;  // its first shown row stands for all
    }
  }
  return rows;
}

DecoderPane::DecoderPane(WindowHost& host, const AnnotationStore& store, QWidget* parent)
    : QWidget(parent), host_(host), store_(store) {
  InstallPaneAccessibility();  // before anything asks for the pane's interface
  setObjectName("PnlDecoders");
  setAccessibleName("解码行");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background before a paint, so RenderTo has to cover the whole widget
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName("SbDecoderRows");
  bar_->setAccessibleName("解码行滚动条");
  bar_->setFocusPolicy(Qt::NoFocus);
  // ScrollTo and setValue call each other. The loop ends because ScrollTo stores firstRow_ before
  // it moves the bar, so the echoed value compares equal here.
  connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != firstRow_) ScrollTo(v);
  });
  // Comes last because it places bar_, which has to exist by then.
  StoreChanged();
}

// Null both for an id the store no longer has and for an entry that carries only a note, so
// callers test it before use.
const AnnotationRun* DecoderPane::RunOf(AnnotationStore::RunId id) const {
  const AnnotationStore::Entry* e = store_.Find(id);
  return e ? e->Run.get() : nullptr;
}

std::vector<DecoderPane::ShownRow> DecoderPane::Rows() const { return PaneRows(store_, collapsed_); }

std::optional<DecoderPane::ShownRow> DecoderPane::RowAt(int y) const {
  const std::vector<ShownRow> rows = Rows();
  // With firstRow_ 3, y = 50 gives 3 + 50 / 22 = 5. A negative y is caught first, because integer
  // division would round -5 / 22 to 0 and hit the top row.
  const int k = y < 0 ? -1 : firstRow_ + y / kRowHeight;
  if (k < 0 || k >= int(rows.size())) return std::nullopt;
  return rows[size_t(k)];
}

// Counts whole rows only: 100 pixels hold 4. The floor of 1 keeps the paging and clamping sums
// valid while the pane is lower than one row.
int DecoderPane::RowsInSight() const { return std::max(1, height() / kRowHeight); }

void DecoderPane::ScrollTo(int first) {
  const int rows = int(Rows().size());
  // With 10 rows and 4 in sight the last valid first row is 6. When all rows fit, the upper bound
  // is 0.
  first = std::clamp(first, 0, std::max(0, rows - RowsInSight()));
  if (first == firstRow_) return;
  firstRow_ = first;
  bar_->setValue(first);
  update();
}

// Scrolls no further than needed: with 4 rows in sight, row 9 below the view makes 6 the first
// row. A collapsed run matches whatever row is asked for, and a hidden row or unknown id scrolls
// nothing.
void DecoderPane::ShowRow(AnnotationStore::RunId id, uint16_t row) {
  const std::vector<ShownRow> rows = Rows();
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].Id != id || (rows[k].Row != row && !rows[k].Collapsed)) continue;
    if (int(k) < firstRow_) ScrollTo(int(k));
    else if (int(k) >= firstRow_ + RowsInSight()) ScrollTo(int(k) - RowsInSight() + 1);
    return;
  }
}

void DecoderPane::SetCollapsed(AnnotationStore::RunId id, bool collapsed) {
  // Erasing before adding keeps each id in the list at most once, so collapsing twice still takes
  // one expand to undo.
  std::erase(collapsed_, id);
  if (collapsed) collapsed_.push_back(id);
  // The item index belonged to a row of the old list, which may now be gone or stand for a whole
  // run.
  focusItem_.reset();
  StoreChanged();
}

bool DecoderPane::Collapsed(AnnotationStore::RunId id) const {
  return std::find(collapsed_.begin(), collapsed_.end(), id) != collapsed_.end();
}

void DecoderPane::PlaceBar() {
  const int rows = int(Rows().size()), sight = RowsInSight();
  bar_->setGeometry(width() - bar_->sizeHint().width(), 0, bar_->sizeHint().width(), height());
  bar_->setRange(0, std::max(0, rows - sight));
  bar_->setPageStep(sight);
  // Set after the range, since a scroll bar clamps its value to the range it has at that moment.
  bar_->setValue(firstRow_);
  bar_->setVisible(rows > sight);
}

// The plot's x is used unchanged as a pane x, so items line up only while both widgets share the
// same left edge.
int DecoderPane::DataLeft() const { return host_.PlotDataView().left(); }

int DecoderPane::DataWidth() const { return host_.PlotDataView().width(); }

// Gives nothing over the labels, right of the data area, on a note's row or between items. On a
// collapsed row the search covers only the row that stands for the run.
std::optional<DecoderPane::Hit> DecoderPane::HitAt(QPoint pos) const {
  const std::optional<ShownRow> row = RowAt(pos.y());
  const int px = pos.x() - DataLeft();
  if (!row || px < 0 || px >= DataWidth()) return std::nullopt;
  const AnnotationRun* run = RunOf(row->Id);
  if (!run) return std::nullopt;
  const PlotAxis& x = host_.Form().PlotLogic.XAxis;
  const long k = AnnotationAtPixel(*run, row->Row, x.Min, x.Span, DataWidth(), px);
  if (k < 0) return std::nullopt;
  return Hit{*row, size_t(k)};
}

QString DecoderPane::ToolTipAt(QPoint pos) const {
  const std::optional<Hit> hit = HitAt(pos);
  if (!hit) return {};
  // Dereferenced without a test because HitAt returns a hit only when the run exists.
  const AnnotationRun& run = *RunOf(hit->Where.Id);
  const AnnotationRef a = run.At(hit->Where.Row, hit->Index);
  const SampleRate period = CaptureRate(host_.Form());
  // The sample index, and its time from the window's time origin.
  const int64_t origin = TimeOrigin(host_.Form());
  auto at = [&](SamplePos s) {
    if (!period.HasTimeBase()) return QString::number(s);
    // The position is made signed before the subtraction, so a sample ahead of the origin gets a
    // negative time: 250 with origin 1000 gives -750.
    return QString::number(s) + " / " + Q(period.TimeText(int64_t(s) - origin));
  };
  return Q(run.LongestText(a.Texts)) + "\n开始：" + at(a.First) + "\n结束：" + at(a.Last);
}

// Three rows ask for at least 3 * 22 + 2 = 68 pixels, nine rows for 6 * 22 + 2 = 134. The indices
// are clamped before PlaceBar reads firstRow_.
void DecoderPane::StoreChanged() {
  const int rows = int(Rows().size());
  // Every row in sight up to six; more scroll, or the splitter's share
  // dragged wider.
  setMinimumHeight(std::clamp(rows, 1, 6) * kRowHeight + 2);
  setVisible(rows > 0);
  firstRow_ = std::clamp(firstRow_, 0, std::max(0, rows - RowsInSight()));
  if (focusRow_ >= rows) {
    // When the list has become empty this gives -1, which is the value for no focused row.
    focusRow_ = rows - 1;
    focusItem_.reset();
  }
  PlaceBar();
  updateGeometry();
  update();
}

// Asks for the height of all rows, without the cap of six that StoreChanged puts on the minimum
// height.
QSize DecoderPane::sizeHint() const { return {400, std::max<int>(1, int(Rows().size())) * kRowHeight + 2}; }
QSize DecoderPane::minimumSizeHint() const { return {100, kRowHeight + 2}; }

void DecoderPane::RenderTo(QPainter& p, QSize size) const {
  std::optional<Hit> focus;
  const std::vector<ShownRow> rows = Rows();
  // Focus is passed on only while the widget has it. An index of size_t(-1) stands for a focused
  // row with no item chosen.
  if (hasFocus() && focusRow_ >= 0 && focusRow_ < int(rows.size()))
    focus = Hit{rows[size_t(focusRow_)], focusItem_.value_or(size_t(-1))};
  PaintAnnotationRows(p, size, DataLeft(), DataWidth(), host_.Form().PlotLogic, store_, layout_, rows, firstRow_, focus,
                      &marks_);
}

QImage DecoderPane::RenderImage(QSize size) const {
  // A new QImage holds uninitialised pixels, so here too the painting has to fill the full size.
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  RenderTo(p, size);
  return img;
}

void DecoderPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  RenderTo(p, size());
}

void DecoderPane::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  const std::vector<ShownRow> rows = Rows();
  if (const std::optional<ShownRow> r = RowAt(e->position().toPoint().y())) {
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k].Id == r->Id && rows[k].Row == r->Row) focusRow_ = int(k);
    // Dropped first, so that a click on a label or a gap focuses the row alone; a hit below sets
    // the item again.
    focusItem_.reset();
  }
  if (const std::optional<Hit> hit = HitAt(e->position().toPoint()); hit && OnClick) {
    focusItem_ = hit->Index;
    OnClick(*hit);
  }
  update();
}

void DecoderPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ScrollTo(firstRow_);  // clamped to the new height
  // Needed even if the first row stayed, because the bar's range, page step and visibility depend
  // on the height.
  PlaceBar();
}

void DecoderPane::wheelEvent(QWheelEvent* e) {
  const QPoint at = e->position().toPoint();
  // A wheel notch is 120 units, positive when turned away from the user. A delta of -240 gives -2,
  // which moves the first row down by two.
  const int notches = e->angleDelta().y() / 120;
  if (at.x() < DataLeft() || bar_->geometry().contains(at)) {
    // Over the labels: the rows scroll.
    if (notches != 0) ScrollTo(firstRow_ - notches);
    e->accept();
    return;
  }
  // Over the data: as over the plot (its zoom and scroll).
  QWidget* area = host_.PlotArea();
  // The pointer is below the plot, so only its x is kept and y becomes the middle of the data
  // view. The plot then zooms around the sample under the pointer.
  const QPoint onArea(area->mapFromGlobal(mapToGlobal(at)).x(), host_.PlotDataView().center().y());
  QWidget* target = area->childAt(onArea);
  if (target == nullptr) target = area;
  // A new event is built because the position has to be in the target's own coordinates. The
  // target may be a child of the plot area.
  QWheelEvent forwarded(target->mapFrom(area, QPointF(onArea)), e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                        e->buttons(), e->modifiers(), e->phase(), e->inverted());
  QCoreApplication::sendEvent(target, &forwarded);
  e->accept();
}

void DecoderPane::MoveFocusItem(int step) {
  const std::vector<ShownRow> rows = Rows();
  if (focusRow_ < 0 || focusRow_ >= int(rows.size())) return;
  const ShownRow r = rows[size_t(focusRow_)];
  const AnnotationRun* run = RunOf(r.Id);
  if (run == nullptr || run->Count(r.Row) == 0) return;
  const long n = long(run->Count(r.Row));
  long k = 0;
  if (focusItem_) {
    // Stops at the ends: with 5 items, Right on item 4 stays on 4 and still reports it to OnClick.
    k = std::clamp(long(*focusItem_) + step, 0L, n - 1);
  } else {
    // The first item from the view's left edge (Right), the last before
    // its right edge (Left).
    const PlotAxis& x = host_.Form().PlotLogic.XAxis;
    // The range is half open, so the last item in view is end - 1. Negative view edges are raised
    // to 0 before they become sample positions.
    const auto [begin, end] =
        run->Overlapping(r.Row, SamplePos(std::max(0.0, x.Min)), SamplePos(std::max(0.0, x.Max())));
    k = step > 0 ? long(begin) : long(end) - 1;
    // With nothing in view, begin may equal n or end - 1 may be -1; the clamp then picks the
    // nearest valid item.
    k = std::clamp(k, 0L, n - 1);
  }
  focusItem_ = size_t(k);
  if (OnClick) OnClick(Hit{r, size_t(k)});
  FocusMoved();
  update();
}

void DecoderPane::FocusMoved() {
  if (!QAccessible::isActive() || focusRow_ < 0) return;
  QAccessibleEvent e(this, QAccessible::Focus);
  // The child number is the row index, so the accessible interface has to list its children in the
  // order of Rows().
  e.setChild(focusRow_);
  QAccessible::updateAccessibility(&e);
}

void DecoderPane::keyPressEvent(QKeyEvent* e) {
  const int rows = int(Rows().size());
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (rows == 0) break;
      // From no focus (-1) both Up and Down land on row 0.
      const int to = std::clamp(focusRow_ + (e->key() == Qt::Key_Up ? -1 : 1), 0, rows - 1);
      if (to != focusRow_) focusItem_.reset();
      focusRow_ = to;
      const ShownRow r = Rows()[size_t(to)];
      ShowRow(r.Id, r.Row);
      FocusMoved();
      update();
      return;
    }
    case Qt::Key_Menu: {
      // The focused row's menu at its label (taken here, so no second one
      // comes from the key).
      const std::vector<ShownRow> shown = Rows();
      if (!OnContextMenu || focusRow_ < 0 || focusRow_ >= rows) break;
      // With row 5 focused and row 3 first in sight, y is 2 * 22 + 11 = 55, the middle of that
      // row.
      OnContextMenu(mapToGlobal(QPoint(8, (focusRow_ - firstRow_) * kRowHeight + kRowHeight / 2)),
                    shown[size_t(focusRow_)]);
      return;
    }
    case Qt::Key_Left: MoveFocusItem(-1); return;
    case Qt::Key_Right: MoveFocusItem(1); return;
    default: break;
  }
  // The context menu's entries by their shortcuts, for the focused row.
  const QKeySequence key(e->keyCombination());
  if (focusRow_ >= 0 && focusRow_ < rows && OnRowKey && OnRowKey(key, Rows()[size_t(focusRow_)])) return;
  QWidget::keyPressEvent(e);
}

void DecoderPane::contextMenuEvent(QContextMenuEvent* e) {
  if (!OnContextMenu) return;
  const std::vector<ShownRow> rows = Rows();
  if (e->reason() == QContextMenuEvent::Keyboard && focusRow_ >= 0 && focusRow_ < int(rows.size())) {
    // The Menu key: the focused row's menu at its label.
    const QPoint at(8, (focusRow_ - firstRow_) * kRowHeight + kRowHeight / 2);
    OnContextMenu(mapToGlobal(at), rows[size_t(focusRow_)]);
    return;
  }
  // Below the last row the handler gets an empty row, so it has to cope with a menu that belongs
  // to none.
  OnContextMenu(e->globalPos(), RowAt(e->pos().y()));
}

void DecoderPane::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Starts on the first row in sight, not row 0, so that taking the focus doesn't point at a row
  // scrolled away.
  if (focusRow_ < 0 && !Rows().empty()) focusRow_ = firstRow_;
  update();
}

bool DecoderPane::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // The pane's keys are its own while it has the focus, whatever the
    // window's shortcuts.
    auto* k = static_cast<QKeyEvent*>(e);
    static const int kKeys[] = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
                                Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Space, Qt::Key_H};
    // Keypad arrows carry KeypadModifier, so it counts as plain too.
    const bool plain = k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier;
    if ((plain && std::find(std::begin(kKeys), std::end(kKeys), k->key()) != std::end(kKeys)) ||
        k->matches(QKeySequence::Copy) || QKeySequence(k->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_E)) {
      // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
      // window shortcut.
      e->accept();
      return true;
    }
  }
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const QString tip = ToolTipAt(help->pos());
    // Hides the text of the item left behind when the pointer is now over nothing.
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return QWidget::event(e);
}

}  // namespace zv
