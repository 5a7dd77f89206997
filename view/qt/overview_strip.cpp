// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/overview_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/plot_model.h"
#include "view/navigation.h"

namespace zv {

namespace {

// Paints a whole capture squeezed into one strip and turns mouse presses and drags on it into view
// changes. paintEvent has Refresh bring the cached activity and marks up to date, draws them in
// device pixels, then lays markers, trigger, cursors and the view frame over them in widget
// pixels. Painting and mouse handling share SpanRect and Scale, so a position stands for the same
// sample in both. View changes go through run_, and a drag works from the state stored in drag_ at
// the press.
QColor ToQColor(TColor c) { return QColor(Red(c), Green(c), Blue(c)); }

constexpr int kDiffRow = 6;    // differences, at the top
constexpr int kRowHeight = 3;  // a plot row's activity
constexpr int kMarksRow = 6;   // annotations, at the bottom
constexpr int kGap = 2;
const QColor kDiffColor(255, 60, 60);

int RowsShown(const CaptureState& st) {
  int n = 0;
  for (uint16_t m : st.RowMask) n += m != 0;
  return n;
}

}  // namespace

OverviewStrip::OverviewStrip(MainForm& f, std::function<void(const std::function<void()>&)> run, QWidget* parent)
    : QWidget(parent), f_(f), run_(std::move(run)) {
  setObjectName("Overview");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
  setToolTip(QString::fromUtf8("概览：整个采集。拖动框移动视图，拖动框边缩放，单击以此为中心"));
}

// The sum is 6 + 2 + 48 + 2 + 6 + 4 = 68 pixels, which the constructor also sets as the fixed
// height.
QSize OverviewStrip::sizeHint() const { return {400, kDiffRow + kGap + 16 * kRowHeight + kGap + kMarksRow + 2 * kGap}; }

void OverviewStrip::SetSpan(int left, int width) {
  if (left == left_ && width == width_) return;
  left_ = left;
  width_ = width;
  update();
}

QRect OverviewStrip::SpanRect() const {
  // A width_ of 0, as before the first SetSpan, means the whole widget. A span reaching past the
  // right border is cut there, and the result stays at least 1 pixel wide.
  const int w = width_ > 0 ? std::min(width_, width() - left_) : width();
  return {width_ > 0 ? left_ : 0, 0, std::max(1, w), height()};
}

void OverviewStrip::SetMarksSource(MarksSource source, std::function<uint64_t()> revision) {
  marksSource_ = std::move(source);
  marksRevision_ = std::move(revision);
  // All ones stands for "nothing fetched yet", so the next Refresh asks the new source even if its
  // revision equals the old one's.
  marksOf_ = ~uint64_t(0);
  update();
}

void OverviewStrip::SetDifferences(std::shared_ptr<const CaptureDiff> diff) {
  diff_ = std::move(diff);
  update();
}

OverviewScale OverviewStrip::Scale() const { return {f_.St.Cap->Length(), SpanRect().width()}; }

void OverviewStrip::Refresh(int columns) {
  const Capture& c = *f_.St.Cap;
  // The serial is compared as well as the address, since a changed capture can sit at the same
  // address. A new column count, from a resize or another scale factor, also forces a recount.
  if (activityOf_ != &c || activitySerial_ != f_.St.CaptureSerial || activity_.Width != columns) {
    activity_ = ActivityOf(c, columns);
    activityOf_ = &c;
    activitySerial_ = f_.St.CaptureSerial;
  }
  if (!marksSource_) return;
  const uint64_t rev = marksRevision_ ? marksRevision_() : 0;
  if (rev != marksOf_ || marksColumns_ != columns) {
    marks_ = {};
    marksSource_(columns, c.Length(), marks_);
    marksOf_ = rev;
    marksColumns_ = columns;
  }
}

void OverviewStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QRect span = SpanRect();
  if (span.left() > 40) {
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRect(4, 0, span.left() - 8, height()), Qt::AlignVCenter | Qt::AlignRight, QString::fromUtf8("概览"));
  }
  // Columns at the device's pixels: sharp at any scale factor.
  const qreal dpr = devicePixelRatioF();
  // Example: a span of 400 at a ratio of 1.5 gives 600 columns of one device pixel each; the 1 /
  // dpr scale below makes painter units match them.
  const int columns = std::max(1, int(std::lround(span.width() * dpr)));
  Refresh(columns);
  const CaptureState& st = f_.St;
  p.save();
  p.translate(span.left(), 0);
  p.scale(1 / dpr, 1 / dpr);
  const auto Y = [dpr](int y) { return int(std::lround(y * dpr)); };

  // Differences: a red mark over the columns of each span.
  if (diff_) {
    const double perColumn = double(st.Cap->Length()) / columns;
    int lastX = -1;
    for (const DiffSpan& d : diff_->Spans) {
      const int x0 = int(double(d.First) / perColumn);
      // Example: at 10 samples per column, First 25 and Length 10 cover samples 25 to 34, so
      // columns 2 to 3.
      const int x1 = std::max(x0, int(double(d.First + d.Length - 1) / perColumn));
      // Columns up to lastX are already red, so no column is filled twice however many short spans
      // fall into it. This counts on spans in ascending order.
      if (x1 <= lastX) continue;
      p.fillRect(QRect(std::max(x0, lastX + 1), 0, x1 - std::max(x0, lastX + 1) + 1, Y(kDiffRow)), kDiffColor);
      lastX = x1;
    }
  }
  // A line per row: brighter where it is busier.
  int row = 0;
  const int rowsTop = kDiffRow + kGap;
  const int shown = RowsShown(st);
  // The rows shown share 48 pixels: 16 rows get 3 each, 10 get 4, and 4 would get 12 but are held
  // to 8.
  const int rowHeight = shown > 0 ? std::clamp(16 * kRowHeight / shown, 1, 8) : kRowHeight;
  for (int r = 0; r < kChannels; ++r) {
    const uint16_t mask = st.RowMask[size_t(r)];
    if (mask == 0) continue;
    // More than one bit in the mask makes the row a bus, which has its own colour.
    const QColor base = ToQColor(st.DisplayColor[std::popcount(mask) > 1 ? kSlotBus : kSlotChannel]);
    const int y0 = Y(rowsTop + row * rowHeight), y1 = Y(rowsTop + (row + 1) * rowHeight) - 1;
    // A dark line through the middle keeps a row without activity visible.
    p.fillRect(QRect(0, y0 + (y1 - y0) / 2, columns, 1), base.darker(300));
    for (int x = 0; x < columns; ++x) {
      const int level = activity_.Level(x, mask);
      if (level == 0) continue;
      QColor c = base;
      // Opacity starts above 0.35 for the lowest level, so slight activity still shows, and
      // reaches 1 at kQuarters.
      c.setAlphaF(0.35 + 0.65 * level / OverviewActivity::kQuarters);
      p.fillRect(QRect(x, y0, 1, std::max(1, y1 - y0)), c);
    }
    ++row;
  }
  // The decoders' annotations: grey by density, red where an error is.
  const int marksTop = Y(rowsTop + 16 * kRowHeight + kGap);
  // Without a source Count stays empty and this row stays black.
  if (marks_.Count.size() == size_t(columns)) {
    uint32_t most = 1;
    for (uint32_t n : marks_.Count) most = std::max(most, n);
    for (int x = 0; x < columns; ++x) {
      if (marks_.Error.size() == size_t(columns) && marks_.Error[size_t(x)]) {
        p.fillRect(QRect(x, marksTop, 1, Y(kMarksRow)), kDiffColor);
      } else if (const uint32_t n = marks_.Count[size_t(x)]; n > 0) {
        // Logarithmic against the densest column, so single annotations stay visible next to
        // crowds. With most at 100, one annotation gives 90 + 24 = 114 and a hundred give 255.
        // Since most starts at 1, the divisor can't be zero.
        const int v = 90 + int(165 * std::log1p(double(n)) / std::log1p(double(most)));
        p.fillRect(QRect(x, marksTop, 1, Y(kMarksRow)), QColor(v, v, std::min(255, v + 40)));
      }
    }
  }
  p.restore();

  // Lines over the strip: markers, the trigger, both cursors.
  const OverviewScale s = Scale();
  const auto Line = [&](SamplePos at, const QColor& c, Qt::PenStyle style) {
    const int x = span.left() + int(s.XOf(at));
    p.setPen(QPen(c, 1, style));
    p.drawLine(x, 0, x, height() - 1);
  };
  for (const Marker& m : f_.Marks.All()) Line(m.Pos, ToQColor(m.Color), Qt::DashLine);
  // A trigger position at or past the capture's length gets no line.
  if (st.Cap->TrigPst < st.Cap->Length()) Line(st.Cap->TrigPst, ToQColor(st.DisplayColor[kSlotTrigger]), Qt::SolidLine);
  const PlotModel& plot = f_.PlotLogic;
  Line(plot.MarkerPos(PlotModel::kCursor1Line), ToQColor(st.DisplayColor[kSlotCursor1]), Qt::SolidLine);
  Line(plot.MarkerPos(PlotModel::kCursor2Line), ToQColor(st.DisplayColor[kSlotCursor2]), Qt::SolidLine);
  // The view's window.
  const int left = span.left() + int(std::floor(s.XOf(f_.View.ViewStart)));
  const int right = span.left() + int(std::ceil(s.XOf(f_.View.ViewEnd)));
  // At least 2 pixels wide, so the frame can still be seen when the view covers a tiny part of the
  // capture.
  const QRect frame(left, 0, std::max(2, right - left), height() - 1);
  p.fillRect(frame, QColor(255, 255, 255, 40));
  p.setPen(QPen(QColor(255, 255, 255), 1));
  p.drawRect(frame.adjusted(0, 0, -1, 0));
}

double OverviewStrip::XIn(const QMouseEvent* e) const { return e->position().x() - SpanRect().left(); }

void OverviewStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const OverviewScale s = Scale();
  const double x = XIn(e);
  const OverviewGrip grip = GripAt(s, f_.View.ViewStart, f_.View.ViewEnd, x);
  // The view is centred before drag_ reads its start and end, so dragging on from this press moves
  // the new window, as if the frame itself had been gripped.
  if (grip == OverviewGrip::Outside) run_([&] { GotoPosition(f_, s.SampleAt(x)); });
  drag_ = {grip == OverviewGrip::Outside ? OverviewGrip::Inside : grip, x, f_.View.ViewStart, f_.View.ViewEnd};
  dragging_ = true;
  // An outside press has already centred the view; counting it as moved keeps the release from
  // doing so again.
  moved_ = grip == OverviewGrip::Outside;
}

void OverviewStrip::mouseMoveEvent(QMouseEvent* e) {
  const double x = XIn(e);
  if (!dragging_) {
    const OverviewGrip g = GripAt(Scale(), f_.View.ViewStart, f_.View.ViewEnd, x);
    setCursor(g == OverviewGrip::LeftEdge || g == OverviewGrip::RightEdge ? Qt::SizeHorCursor
              : g == OverviewGrip::Inside                                 ? Qt::OpenHandCursor
                                                                          : Qt::PointingHandCursor);
    return;
  }
  // Less than 2 pixels from the press still counts as a click. Once passed, moved_ stays set, so
  // the drag can return to its starting point.
  if (!moved_ && std::fabs(x - drag_.PressX) < 2) return;
  moved_ = true;
  const auto [start, end] = DragTo(Scale(), drag_, x);
  if (start != f_.View.ViewStart || end != f_.View.ViewEnd) run_([&, a = start, b = end] { ShowWindow(f_, a, b); });
}

void OverviewStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  // A click on the frame centres the view there as well.
  if (!moved_) run_([&, at = Scale().SampleAt(XIn(e))] { GotoPosition(f_, at); });
}

}  // namespace zv
