// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/decoded_table.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "decoders/byte_export.h"
#include "model/file_io.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Shows the decoded lines of an annotation store in a dock, with filters, search, copy and export.
// StoreChanged rebuilds the table from the store and refills the filter boxes; the boxes in turn
// set the table's filter. A search keeps its matches until the table, the filter or the query
// changes, and stepping through them selects lines and reports the span to OnSelect. Two flags,
// filling_ and selecting_, keep changes made by the code itself from being taken for the user's.
QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(QHBoxLayout* l, const char* text, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setAccessibleName(text);
  b->setAutoDefault(false);
  l->addWidget(b);
  return b;
}

}  // namespace

// The store is held by reference and must outlive the dock. Nothing is read from it here: the
// table stays empty until StoreChanged is called.
DecodedTableDock::DecodedTableDock(WindowHost& host, const AnnotationStore& store)
    : QDockWidget("解码数据表"), host_(host), store_(store) {
  setObjectName("DockDecoded");
  setAccessibleName("解码数据表");
  auto* body = new QWidget;
  auto* bar = new QHBoxLayout;
  decoder_ = new QComboBox;
  decoder_->setObjectName("CmbTableDecoder");
  decoder_->setAccessibleName("解码器筛选");
  // Both filters as wide as their longest entry.
  decoder_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row_ = new QComboBox;
  row_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row_->setObjectName("CmbTableRow");
  row_->setAccessibleName("行筛选");
  search_ = new QLineEdit;
  search_->setObjectName("EdtTableSearch");
  search_->setAccessibleName("搜索");
  search_->setPlaceholderText("搜索文本、0x5A、0x50 0x00、\"AT+\"、class:nack && t>1.5ms");
  found_ = new QLabel;
  found_->setObjectName("LblTableFound");
  bar->addWidget(decoder_);
  bar->addWidget(row_);
  bar->addWidget(search_, 1);
  bar->addWidget(found_);
  QPushButton* prev = Button(bar, "上一个", "BtnTablePrev");
  QPushButton* next = Button(bar, "下一个", "BtnTableNext");
  QPushButton* csv = Button(bar, "导出CSV", "BtnTableCsv");
  QPushButton* text = Button(bar, "导出文本", "BtnTableText");
  QPushButton* bytes = Button(bar, "导出字节", "BtnTableBytes");
  auto* bytesMenu = new QMenu(bytes);
  bytesMenu->setObjectName("MnuTableBytes");
  const struct {
    const char* text;
    bool ofMatch, hex;
  } kBytes[] = {{"所选行的字节(.bin)…", false, false},
                {"所选行的字节(十六进制文本)…", false, true},
                {"当前匹配的字节(.bin)…", true, false},
                {"当前匹配的字节(十六进制文本)…", true, true}};
  for (const auto& b : kBytes) {
    // The lambda holds its own copy of b, because the array is gone when the constructor returns
    // and the menu fires later.
    connect(bytesMenu->addAction(b.text), &QAction::triggered, this,
            [this, b] { host_.Run([this, b] { ExportBytes(b.ofMatch, b.hex); }); });
  }
  bytes->setMenu(bytesMenu);
  model_ = new AnnotationTableModel(table_, period_, this);
  view_ = new QTableView;
  view_->setObjectName("TblDecoded");
  view_->setAccessibleName("解码数据");
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);  // no per-line measuring
  view_->horizontalHeader()->setStretchLastSection(true);
  // The selected line to the clipboard, as the text export writes it.
  auto* copy = new QAction("复制此行", view_);
  copy->setObjectName("ActCopyLine");
  copy->setShortcut(QKeySequence::Copy);
  // Limits the shortcut to the view and its children, so Ctrl+C in the search box still copies the
  // text selected there.
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  view_->addAction(copy);
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy, &QAction::triggered, this, [this] { CopyLine(); });
  view_->installEventFilter(this);  // the view's own Ctrl+C copies one cell only
  auto* layout = new QVBoxLayout(body);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
  setWidget(body);

  connect(decoder_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    // The rows come first, since ApplyFilter reads the row box and must not see the rows of the
    // decoder chosen before.
    FillRows();
    ApplyFilter();
  });
  connect(row_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ApplyFilter();
  });
  connect(next, &QPushButton::clicked, this, [this] { host_.Run([this] { FindNext(true); }); });
  connect(prev, &QPushButton::clicked, this, [this] { host_.Run([this] { FindNext(false); }); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { host_.Run([this] { FindNext(true); }); });
  connect(search_, &QLineEdit::textChanged, this, [this] { ForgetMatches(); });
  connect(csv, &QPushButton::clicked, this, [this] { host_.Run([this] { ExportCsv(); }); });
  connect(text, &QPushButton::clicked, this, [this] { host_.Run([this] { ExportText(); }); });
  // Connected after setModel, which gives the view the selection model used here. The row is
  // checked against the table's size before Ref, and a selection made by SelectMatch is skipped
  // because that method reports the whole match itself.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
    if (selecting_ || !i.isValid() || size_t(i.row()) >= table_.Size() || !OnSelect) return;
    const AnnotationRef a = table_.Ref(size_t(i.row()));
    host_.Run([&] { OnSelect(a); });
  });
  FillDecoders();
  FillRows();
}

void DecodedTableDock::StoreChanged(const SampleRate& rate) {
  // The matches were made from the old table lines, so they go before the table is rebuilt.
  ForgetMatches();
  model_->Begin();
  // The period and the lines change together between Begin and End, so the model's readers do not
  // meet new lines with the old period.
  period_ = rate;
  table_.Build(store_);
  model_->End();
  FillDecoders();
  FillRows();
  // The boxes were refilled with their signals ignored, so the filter is set here by hand; a
  // chosen run that is gone has fallen back to all decoders.
  ApplyFilter();
  // Columns as wide as the lines in sight need (decoder names, times at
  // any rate), the last one taking the rest.
  view_->resizeColumnsToContents();
}

void DecodedTableDock::SetTimeOrigin(int64_t origin) {
  if (origin == table_.TimeOrigin()) return;
  table_.SetTimeOrigin(origin);
  // An empty table has no last line: its index would be -1. Only the time column is announced as
  // changed, so the selection stays.
  if (table_.Size() > 0)
    emit model_->dataChanged(model_->index(0, AnnotationTable::kTime),
                             model_->index(int(table_.Size()) - 1, AnnotationTable::kTime));
}

// The decoder box lists the runs (the chosen one stays chosen while it is
// there); the row box the rows of the chosen one.
void DecodedTableDock::FillDecoders() {
  // clear and addItem move the box's current index and emit its signal; the flag keeps the
  // handlers from filtering on a half-filled box.
  filling_ = true;
  // The run's id is kept rather than its position, which shifts when a run is removed. The first
  // entry carries no data, so an invalid value means all decoders.
  const QVariant chosen = decoder_->currentData();
  decoder_->clear();
  decoder_->addItem("全部解码器");
  for (const AnnotationTable::RunInfo& r : table_.Runs()) decoder_->addItem(Q(r.Title), r.Id);
  // findData gives -1 for a run no longer listed, and max turns that into 0, the entry for all
  // decoders.
  decoder_->setCurrentIndex(std::max(0, chosen.isValid() ? decoder_->findData(chosen) : 0));
  filling_ = false;
}

void DecodedTableDock::FillRows() {
  filling_ = true;
  // Kept by row number, not by name: with row 4 chosen, a switch to a decoder of three rows finds
  // nothing and falls back to all rows, while row 1 stays row 1 of the new decoder.
  const QVariant row = row_->currentData();
  row_->clear();
  row_->addItem("全部行");
  const QVariant id = decoder_->currentData();
  for (const AnnotationTable::RunInfo& r : table_.Runs()) {
    // With all decoders chosen the id is invalid and no run's rows are listed, so only the entry
    // for all rows remains.
    if (!id.isValid() || r.Id != id.toUInt()) continue;
    for (size_t k = 0; k < r.Run->RowCount(); ++k) row_->addItem(Q(r.Run->Row(k).Name), int(k));
  }
  row_->setCurrentIndex(std::max(0, row.isValid() ? row_->findData(row) : 0));
  filling_ = false;
}

void DecodedTableDock::ApplyFilter() {
  ForgetMatches();
  model_->Begin();
  const QVariant id = decoder_->currentData(), row = row_->currentData();
  // An entry without data becomes nullopt, which stands for no restriction on that side.
  table_.SetFilter(id.isValid() ? std::optional<AnnotationStore::RunId>(id.toUInt()) : std::nullopt,
                   row.isValid() ? std::optional<uint16_t>(uint16_t(row.toInt())) : std::nullopt);
  model_->End();
}

void DecodedTableDock::Select(long line) {
  if (line < 0 || size_t(line) >= table_.Size()) return;
  const QModelIndex i = model_->index(int(line), 0);
  // Moving to another row also fires currentRowChanged, so OnSelect hears of this selection too.
  view_->setCurrentIndex(i);
  view_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void DecodedTableDock::ForgetMatches() {
  // Remembered before the reset, so OnMatches is called only when there were matches to drop, and
  // not for each key typed into the search box.
  const bool had = matches_.has_value();
  matches_.reset();
  current_ = -1;
  found_->clear();
  if (had && OnMatches) OnMatches();
}

void DecodedTableDock::FindNext(bool forward) {
  const std::string q = search_->text().trimmed().toStdString();
  if (q.empty()) return;
  // Pressing next again on the same query steps through the matches at hand instead of searching
  // anew.
  if (!matches_ || matchesOf_ != q) {
    ForgetMatches();
    try {
      // A query that does not parse throws before matches_ is filled, so it stays empty and the
      // next press tries again.
      matches_.emplace(table_, Query::ParseSearch(q), period_);
    } catch (const QueryError& e) {
      found_->setStyleSheet("color: red");
      found_->setText(Q(e.Text().Zh));
      return;
    }
    matchesOf_ = q;
    found_->setStyleSheet({});
    if (OnMatches) OnMatches();
  }
  // The empty result is kept, so another press repeats the message without a new search.
  if (matches_->Count() == 0) {
    found_->setText("0个匹配");
    host_.Prompt().Message(kTextNotFound);
    return;
  }
  // The step starts from the view's current line, so a click elsewhere in the table moves the
  // starting point; -1 means no line is current.
  const long from = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  SelectMatch(matches_->Next(from, current_, forward));
}

// The match's lines selected, the view on its first, its span to OnSelect.
void DecodedTableDock::SelectMatch(long m) {
  current_ = m;
  // m counts from 0 and the label from 1: m = 1 among 5 matches shows "第2/5个匹配".
  found_->setText(QString("第%1/%2个匹配").arg(m + 1).arg(qulonglong(matches_->Count())));
  QItemSelection sel;
  for (const long line : matches_->Lines(size_t(m)))
    sel.select(model_->index(int(line), 0), model_->index(int(line), AnnotationTable::kColumns - 1));
  const QModelIndex first = model_->index(int(matches_->FirstLine(size_t(m))), 0);
  // Moving the current row would make the handler report that single line; the flag holds it back,
  // and OnSelect gets the full span once at the end.
  selecting_ = true;
  // NoUpdate moves only the current line, which the next step starts from. The lines are then
  // selected through the selection model, as the view's single-selection mode would not let a user
  // mark several.
  view_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  view_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  selecting_ = false;
  view_->scrollTo(first, QAbstractItemView::PositionAtCenter);
  if (OnSelect) OnSelect(matches_->Span(size_t(m)));
}

void DecodedTableDock::ExportBytes(bool ofMatch, bool hex) {
  std::vector<uint8_t> bytes;
  if (ofMatch) {
    // current_ is still -1 when a search found nothing, so both the matches and a step to one of
    // them are needed.
    if (!matches_ || current_ < 0) {
      host_.Prompt().Message("请先搜索并转到一个匹配");
      return;
    }
    const QueryMatch& m = matches_->At(size_t(current_));
    bytes = SpanBytes(*matches_->RunOf(size_t(current_)).Run, m.Row, m.First, m.Last);
  } else {
    const QModelIndex at = view_->currentIndex();
    if (!at.isValid() || size_t(at.row()) >= table_.Size()) {
      host_.Prompt().Message("请先在表中选择一行");
      return;
    }
    const AnnotationTable::Line& l = table_.At(size_t(at.row()));
    // Takes the whole annotation row that the line belongs to, not just the bytes of the line.
    bytes = RowBytes(table_.RunOf(l), l.Row);
  }
  // Checked before the save dialog, so nobody is asked for a file name when there is nothing to
  // write.
  if (bytes.empty()) {
    host_.Prompt().Message("没有可导出的字节");
    return;
  }
  const std::optional<std::string> path =
      hex ? host_.Prompt().SaveFile({"文本文件(*.txt)", "txt", "导出字节(十六进制文本)", ""})
          : host_.Prompt().SaveFile({"二进制文件(*.bin)", "bin", "导出字节", ""});
  if (!path) return;
  if (hex) WriteFileAtomically(*path, HexText(bytes));
  else WriteFileAtomically(*path, bytes);
}

bool DecodedTableDock::eventFilter(QObject* watched, QEvent* e) {
  if (watched == view_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
    CopyLine();
    return true;
  }
  return QDockWidget::eventFilter(watched, e);
}

void DecodedTableDock::CopyLine() {
  const QModelIndex i = view_->currentIndex();
  // Without a current line the clipboard keeps what it holds.
  if (!i.isValid() || size_t(i.row()) >= table_.Size()) return;
  QGuiApplication::clipboard()->setText(Q(table_.LineText(size_t(i.row()), period_)));
}

void DecodedTableDock::ExportCsv() {
  const std::optional<std::string> path = host_.Prompt().SaveFile({"CSV文件(*.csv)", "csv", "导出CSV", ""});
  // A cancelled dialog gives no path, and nothing is written. Times use the period from the last
  // StoreChanged.
  if (path) WriteFileAtomically(*path, table_.Csv(period_));
}

void DecodedTableDock::ExportText() {
  const std::optional<std::string> path = host_.Prompt().SaveFile({"文本文件(*.txt)", "txt", "导出文本", ""});
  if (path) WriteFileAtomically(*path, table_.Text(period_));
}

}  // namespace zv
