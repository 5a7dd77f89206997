// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/plot_widget.h"

#include "view/qt/print_preview.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/errors.h"
#include "model/file_io.h"
#include "model/qt/local_path.h"

namespace zv {

namespace {

// Draws the plot and passes mouse input on in data-view pixels. RenderTo is the one drawing path:
// painting, bitmaps and printing each give it a painter and a size, and the layout follows that
// size, not the widget's. The mouse and wheel handlers map positions through ToDataView and emit
// signals, leaving the reaction to the receivers. A press inside the data view sets dragging_;
// until the last button is up, moves and releases outside it are still reported, clamped to its
// edge.
QColor ToQColor(TColor c) { return QColor(Red(c), Green(c), Blue(c)); }

// The style hint picks a sans serif substitute where the named font is not installed.
QFont PlotFont(int pixels) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  return f;
}

constexpr int kScaleFontPixels = 11;
constexpr int kMinGridGapY = 40;  // pixels between horizontal grid lines at least

}  // namespace

PlotWidget::PlotWidget(PlotModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  // RenderTo fills the whole widget first, so Qt need not clear the background before a repaint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // With this policy right clicks arrive as ordinary press and release events, which the handlers
  // below pass on.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRect PlotWidget::DataViewRect() const {
  const PlotRect r = zv::DataViewRect(width(), height());
  return QRect(r.Left, r.Top, r.Width, r.Height);
}

double PlotWidget::XAtPixel(double px) const { return model_.XAtPixel(px, DataViewRect().width()); }
double PlotWidget::YAtPixel(double py) const { return model_.YAtPixel(py, DataViewRect().height()); }

void PlotWidget::RenderTo(QPainter& p, QSize size) const {
  p.save();
  const PlotRect dv = zv::DataViewRect(size.width(), size.height());
  const QRect view(dv.Left, dv.Top, dv.Width, dv.Height);
  p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  p.fillRect(view, ToQColor(clGreen));
  const PlotView v = PlotView::Of(model_, dv.Width, dv.Height);

  // Scale: the gap between X labels fits the widest label with room to spare.
  const QFont scaleFont = PlotFont(kScaleFontPixels);
  const QFontMetrics fm(scaleFont);
  const double widest = std::max(std::fabs(v.XMin), std::fabs(v.XMin + v.XSpan));
  // Example: a widest value of 1500 has log10 of about 3.18, so 4 digits, and the gap is 8 zeros
  // wide plus 16 pixels. Values below 1 count as one digit, which also keeps log10 away from zero.
  const int digits = widest >= 1 ? int(std::log10(widest)) + 1 : 1;
  const int minGapX = fm.horizontalAdvance(QLatin1Char('0')) * (digits + 4) + 16;
  const std::vector<PlotTick> ticksX = MajorTicksX(v, minGapX);
  const std::vector<PlotTick> ticksY = MajorTicksY(v, kMinGridGapY);

  QPen grid(ToQColor(clPlotGrid), 1, Qt::DotLine);
  p.setPen(grid);
  for (const PlotTick& t : ticksX) p.drawLine(dv.Left + t.Pixel, dv.Top, dv.Left + t.Pixel, dv.Top + dv.Height - 1);
  for (const PlotTick& t : ticksY) p.drawLine(dv.Left, dv.Top + t.Pixel, dv.Left + dv.Width - 1, dv.Top + t.Pixel);

  // Traces first, then the marker lines over them.
  p.setClipRect(view, Qt::IntersectClip);
  p.translate(dv.Left, dv.Top);
  // Shaded spans under the traces.
  for (const PlotSpan& sp : model_.Spans) {
    // Example: with XMin 100, XSpan 50 and a width of 500, X1 = 110 lands on pixel 100.
    const double x1 = (sp.X1 - v.XMin) / v.XSpan * dv.Width, x2 = (sp.X2 - v.XMin) / v.XSpan * dv.Width;
    if (x2 < 0 || x1 > dv.Width) continue;
    QColor c = ToQColor(sp.Color);
    c.setAlpha(150);
    // Three pixels at least: a one-sample difference of a long window shows.
    const double mid = (x1 + x2) / 2;
    const double l = std::min(x1, mid - 1.5), r = std::max(x2, mid + 1.5);
    // The ends are cut to 2 pixels outside the view before the cast, so a span reaching far beyond
    // a zoomed-in view can't overflow int.
    const int left = int(std::floor(std::max(l, -2.0)));
    const int width = std::max(1, int(std::ceil(std::min(r, dv.Width + 2.0))) - left);
    // A span with Y2 above Y1 shades just that band; any other shades the full height.
    if (sp.Y2 > sp.Y1) {
      const int top = int(std::floor(v.PixelY(sp.Y2))), bottom = int(std::ceil(v.PixelY(sp.Y1)));
      p.fillRect(QRect(left, top, width, std::max(1, bottom - top)), c);
    } else {
      p.fillRect(QRect(left, 0, width, dv.Height), c);
    }
  }
  for (int ch = 0; ch < PlotModel::kChannelCount; ++ch) {
    const PlotChannel& c = model_.Channel[size_t(ch)];
    if (!c.Visible || c.Empty()) continue;
    // The line and point buffers are members reused for each channel and repaint, which saves
    // allocations. Two renders of one widget must therefore not run at the same time.
    lines_.clear();
    DecimateChannel(c, v, lines_, blocks_);
    qlines_.clear();
    qpoints_.clear();
    for (const PixelLine& l : lines_) {
      // A line that starts and ends on the same pixel is drawn as a point.
      if (l.x1 == l.x2 && l.y1 == l.y2) qpoints_.emplace_back(l.x1, l.y1);
      else qlines_.emplace_back(l.x1, l.y1, l.x2, l.y2);
    }
    p.setPen(QPen(ToQColor(c.Color), 1));
    if (!qlines_.empty()) p.drawLines(qlines_.data(), int(qlines_.size()));
    if (!qpoints_.empty()) p.drawPoints(qpoints_.data(), int(qpoints_.size()));
  }

  // Named markers: a dashed line each, the name at the top.
  if (!model_.Marks.empty()) {
    p.setFont(PlotFont(kScaleFontPixels));
    const QFontMetrics mfm(p.font());
    for (const PlotMark& m : model_.Marks) {
      const double px = (m.X - v.XMin) / v.XSpan * dv.Width;
      if (px < -1 || px > dv.Width + 1) continue;
      const int x = int(std::lround(px));
      p.setPen(QPen(ToQColor(m.Color), m.Selected ? 2 : 1, m.Selected ? Qt::SolidLine : Qt::DashLine));
      p.drawLine(x, 0, x, dv.Height - 1);
      const QString label = QString::fromStdString(m.Label);
      const QRect box(x + 3, 2, mfm.horizontalAdvance(label) + 4, mfm.height());
      // The black box keeps the name readable over the traces already drawn.
      p.fillRect(box, Qt::black);
      p.setPen(ToQColor(m.Color));
      p.drawText(box, Qt::AlignCenter, label);
    }
  }

  // Annotations, centred on their anchor.
  int fontPixels = -1;
  // The font is set again just when the size differs from the previous annotation's; -1 makes the
  // first one set it.
  for (int i = 0; i < model_.AnnotationCount(); ++i) {
    const PlotAnnotation& a = model_.Annotation(i);
    const PlotPixel at = AnnotationAnchor(a, dv.Width, dv.Height);
    if (a.FontPixels != fontPixels) p.setFont(PlotFont(fontPixels = a.FontPixels));
    p.setPen(ToQColor(a.FontColor));
    // The large box is centred on the anchor, so the text's middle falls there without measuring
    // it.
    p.drawText(QRectF(at.X - 500, at.Y - 50, 1000, 100), Qt::AlignCenter, QString::fromStdString(a.Text));
  }
  // Back to the origin of the whole area and without the clip, which would cut off the labels
  // below the data view.
  p.translate(-dv.Left, -dv.Top);
  p.setClipping(false);

  // X scale labels below the data view, centred on their ticks.
  p.setFont(scaleFont);
  p.setPen(Qt::white);
  const int labelTop = dv.Top + dv.Height + 4;
  for (const PlotTick& t : ticksX) {
    const QString text = QString::fromStdString(t.Label);
    const int w = fm.horizontalAdvance(text);
    p.drawText(QRect(dv.Left + t.Pixel - w / 2 - 1, labelTop, w + 2, fm.height()), Qt::AlignCenter, text);
  }
  p.restore();
}

QImage PlotWidget::RenderImage(QSize size) const {
  QImage img(size, QImage::Format_RGB32);
  if (img.isNull()) return img;
  QPainter p(&img);
  RenderTo(p, size);
  return img;
}

void PlotWidget::SaveToBitmap(const QString& path) const { SaveToBitmap(LocalPath(path)); }

// The image is encoded in memory first, so a failure there throws before the file is written. A
// widget of zero size gives a null image and ends in the same error.
void PlotWidget::SaveToBitmap(const std::string& path) const {
  const QImage img = RenderImage(size()).convertToFormat(QImage::Format_RGB888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (img.isNull() || !buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "BMP"))
    throw FileError("Out of memory: " + path);
  WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

void PlotWidget::ApplyPrintSettings(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Untitled"));
  printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
}

// Returns false when the painter can't start on the printer or can't finish. Print turns that into
// an exception, while the preview ignores it.
bool PlotWidget::PrintPage(QPrinter& printer) const {
  QPainter p;
  if (!p.begin(&printer)) return false;
  // The plot keeps its on-screen proportions and is scaled to fit the page.
  QSize source = size();
  // A widget that is very small, perhaps not laid out yet, has no useful proportions, so a fixed
  // size stands in.
  if (source.width() < 100 || source.height() < 100) source = QSize(1024, 600);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The smaller ratio keeps both sides on the page: 1000 x 600 on 4000 x 6000 gives min(4, 10) =
  // 4.
  const double s = std::min(page.width() / source.width(), page.height() / source.height());
  p.scale(s, s);
  RenderTo(p, source);
  return p.end();
}

void PlotWidget::Print(QPrinter& printer) const {
  ApplyPrintSettings(printer);
  if (!PrintPage(printer)) throw PlatformError("Printer selected is not valid");
}

void PlotWidget::PrintPreview(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrintSettings(printer);
  QPrintPreviewDialog dialog(&printer, parent);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { PrintPage(*pr); });
  OfferDocumentName(dialog);
  dialog.exec();
}

void PlotWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  RenderTo(p, size());
}

// Rounds down before subtracting, so a position just left of the view becomes -1 and not 0. With
// clamp, a pointer at 700 over a view starting at 50 and 600 wide gives 650, held to 599. The
// inner max keeps the upper bound from falling below 0 for an empty view, which std::clamp does
// not allow.
QPoint PlotWidget::ToDataView(QPointF widgetPos, bool clamp) const {
  const QRect dv = DataViewRect();
  int x = int(std::floor(widgetPos.x())) - dv.left();
  int y = int(std::floor(widgetPos.y())) - dv.top();
  if (clamp) {
    x = std::clamp(x, 0, std::max(0, dv.width() - 1));
    y = std::clamp(y, 0, std::max(0, dv.height() - 1));
  }
  return {x, y};
}

void PlotWidget::mousePressEvent(QMouseEvent* e) {
  // While a drag runs, a further button counts wherever it is pressed; otherwise a press outside
  // the data view goes on to the parent.
  if (!dragging_) {
    if (!DataViewRect().contains(e->position().toPoint())) {
      e->ignore();
      return;
    }
    dragging_ = true;
  }
  const QPoint at = ToDataView(e->position(), true);
  emit MouseDownDataView(e->button(), e->buttons(), e->modifiers(), at.x(), at.y());
}

void PlotWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ && !DataViewRect().contains(e->position().toPoint())) {
    emit LeaveDataView();
    e->ignore();
    return;
  }
  const QPoint at = ToDataView(e->position(), true);
  emit MouseMoveDataView(e->buttons(), e->modifiers(), at.x(), at.y());
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_) {
    e->ignore();
    return;
  }
  // buttons() holds those still down after this release, so a drag with two buttons ends with the
  // second one.
  if (e->buttons() == Qt::NoButton) dragging_ = false;
  const QPoint at = ToDataView(e->position(), true);
  emit MouseUpDataView(e->button(), e->buttons(), e->modifiers(), at.x(), at.y());
  // Leaving is not reported during a drag, so a release outside reports it here, after the button
  // signal.
  if (!dragging_ && !DataViewRect().contains(e->position().toPoint())) emit LeaveDataView();
}

void PlotWidget::wheelEvent(QWheelEvent* e) {
  if (!DataViewRect().contains(e->position().toPoint())) {
    e->ignore();
    return;
  }
  const QPoint at = ToDataView(e->position(), true);
  emit WheelDataView(e->angleDelta().y(), e->modifiers(), at.x(), at.y());
}

void PlotWidget::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  // During a drag the release handler reports the leaving instead.
  if (!dragging_) emit LeaveDataView();
}

void PlotWidget::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

}  // namespace zv
