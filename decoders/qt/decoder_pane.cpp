#include "decoders/qt/decoder_pane.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "decoders/decode_frame.h"
#include "model/form_reads.h"
#include "model/plot_model.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QColor ToQColor(TColor c) { return QColor(Red(c), Green(c), Blue(c)); }

}  // namespace

QColor AnnotationColor(const AnnotationRun& run, uint16_t c) {
  if (c < run.ClassCount() && run.Class(c).Error) return QColor(255, 0, 0);
  static const QColor kPalette[] = {QColor(96, 160, 255),  QColor(255, 200, 60), QColor(120, 220, 120),
                                    QColor(200, 140, 255), QColor(80, 220, 220), QColor(255, 150, 80),
                                    QColor(230, 230, 230), QColor(180, 200, 90)};
  return kPalette[c % (sizeof kPalette / sizeof kPalette[0])];
}

DecoderPane::DecoderPane(WindowHost& host, const AnnotationStore& store, QWidget* parent)
    : QWidget(parent), host_(host), store_(store) {
  setObjectName("PnlDecoders");
  setAccessibleName("解码行");
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  StoreChanged();
}

const AnnotationRun* DecoderPane::RunOf(AnnotationStore::RunId id) const {
  const AnnotationStore::Entry* e = store_.Find(id);
  return e ? e->Run.get() : nullptr;
}

std::vector<DecoderPane::ShownRow> DecoderPane::Rows() const {
  std::vector<ShownRow> rows;
  for (const AnnotationStore::Entry& e : store_.Entries()) {
    if (!e.Run && !e.Note.empty()) rows.push_back({e.Id, 0});  // one row saying why it has none
    if (!e.Run) continue;
    for (size_t r = 0; r < e.Run->RowCount(); ++r)
      if (!store_.RowHidden(e.Id, r)) rows.push_back({e.Id, uint16_t(r)});
  }
  return rows;
}

std::optional<DecoderPane::ShownRow> DecoderPane::RowAt(int y) const {
  const std::vector<ShownRow> rows = Rows();
  if (y < 0 || y / kRowHeight >= int(rows.size())) return std::nullopt;
  return rows[size_t(y / kRowHeight)];
}

int DecoderPane::DataLeft() const { return host_.PlotDataView().left(); }

int DecoderPane::DataWidth() const { return host_.PlotDataView().width(); }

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
  const AnnotationRun& run = *RunOf(hit->Where.Id);
  const AnnotationRef a = run.At(hit->Where.Row, hit->Index);
  const SampleRate period = CaptureRate(host_.Form());
  // The sample index, and its time from the window's time origin.
  const int64_t origin = TimeOrigin(host_.Form());
  auto at = [&](SamplePos s) {
    if (!period.HasTimeBase()) return QString::number(s);
    return QString::number(s) + " / " + Q(period.TimeText(int64_t(s) - origin));
  };
  return Q(run.LongestText(a.Texts)) + "\n开始：" + at(a.First) + "\n结束：" + at(a.Last);
}

void DecoderPane::StoreChanged() {
  const int rows = int(Rows().size());
  // Every row in sight up to six; more scroll the splitter's share wider.
  setMinimumHeight(std::clamp(rows, 1, 6) * kRowHeight + 2);
  setVisible(rows > 0);
  updateGeometry();
  update();
}

QSize DecoderPane::sizeHint() const { return {400, std::max<int>(1, int(Rows().size())) * kRowHeight + 2}; }
QSize DecoderPane::minimumSizeHint() const { return {100, kRowHeight + 2}; }

namespace {

void PaintRow(QPainter& p, const AnnotationRun& run, uint16_t row, QRect area, const PlotAxis& x, RowLayout& layout) {
  const QFontMetrics fm(p.font());
  const int h = area.height() - 4;
  for (const PaneItem& it : layout.LayOut(run, row, x.Min, x.Span, area.width())) {
    const AnnotationRef a = run.At(row, it.Index);
    const QColor c = AnnotationColor(run, a.Class);
    const QRect r(area.left() + it.X0, area.top() + 2, it.X1 - it.X0 + 1, h);
    if (it.Mark) {
      // Merged items: a dark bar with a line of their first class's colour.
      p.fillRect(r, c.darker(160));
      p.fillRect(r.adjusted(0, h / 2 - 1, 0, -(h / 2 - 1)), c);
      continue;
    }
    p.fillRect(r, c);
    if (r.width() < 6) continue;
    const int room = r.width() - 4;
    const std::optional<std::string_view> t =
        run.TextThatFits(a.Texts, [&](std::string_view s) { return fm.horizontalAdvance(Q(s)) <= room; });
    if (!t) continue;
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, Q(*t));
  }
}

void PaintMarkers(QPainter& p, const PlotModel& m, int left, int width, int height) {
  for (int ch :
       {PlotModel::kTriggerLine, PlotModel::kCursor1Line, PlotModel::kCursor2Line, PlotModel::kMoveCursorLine}) {
    const PlotChannel& c = m.Channel[size_t(ch)];
    if (!c.Visible || c.Empty()) continue;
    const double px = std::floor(PaneX(c.MinX(), m.XAxis.Min, m.XAxis.Span, width));
    if (px < 0 || px >= width) continue;
    p.setPen(QPen(ToQColor(c.Color), 1));
    p.drawLine(QPointF(left + px + 0.5, 0), QPointF(left + px + 0.5, height));
  }
}

}  // namespace

void PaintAnnotationRows(QPainter& p, QSize size, int left, int width, const PlotModel& plot,
                         const AnnotationStore& store, RowLayout& layout) {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  const int rowHeight = DecoderPane::kRowHeight;
  int top = 0;
  for (const AnnotationStore::Entry& e : store.Entries()) {
    if (!e.Run && !e.Note.empty()) {
      p.setPen(Qt::white);
      p.drawText(QRect(4, top, left - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, Q(e.Title));
      p.fillRect(QRect(left, top, width, rowHeight).adjusted(0, 1, 0, -1), QColor(24, 24, 24));
      p.setPen(QColor(255, 200, 60));
      p.drawText(QRect(left + 8, top, width - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, Q(e.Note));
      top += rowHeight;
    }
    if (!e.Run) continue;
    for (size_t r = 0; r < e.Run->RowCount(); ++r) {
      if (store.RowHidden(e.Id, r)) continue;
      p.setPen(Qt::white);
      p.drawText(QRect(4, top, left - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, Q(e.Run->Row(r).Name));
      const QRect area(left, top, width, rowHeight);
      p.fillRect(area.adjusted(0, 1, 0, -1), QColor(24, 24, 24));
      p.setClipRect(area);
      PaintRow(p, *e.Run, uint16_t(r), area, plot.XAxis, layout);
      p.setClipping(false);
      top += rowHeight;
    }
  }
  p.setClipRect(QRect(left, 0, width, size.height()));
  PaintMarkers(p, plot, left, width, size.height());
  p.restore();
}

void DecoderPane::RenderTo(QPainter& p, QSize size) const {
  PaintAnnotationRows(p, size, DataLeft(), DataWidth(), host_.Form().PlotLogic, store_, layout_);
}

QImage DecoderPane::RenderImage(QSize size) const {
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
  if (const std::optional<Hit> hit = HitAt(e->position().toPoint()); hit && OnClick) OnClick(*hit);
}

void DecoderPane::contextMenuEvent(QContextMenuEvent* e) {
  if (OnContextMenu) OnContextMenu(e->globalPos(), RowAt(e->pos().y()));
}

bool DecoderPane::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const QString tip = ToolTipAt(help->pos());
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return QWidget::event(e);
}

}  // namespace zv
