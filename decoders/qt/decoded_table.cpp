#include "decoders/qt/decoded_table.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "model/file_io.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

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

QVariant AnnotationTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= table_.Size()) return {};
  return Q(table_.Cell(size_t(index.row()), index.column(), period_));
}

QVariant AnnotationTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return QString(AnnotationTable::ColumnTitle(section));
  return section + 1;
}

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
  search_->setPlaceholderText("搜索文本或0x5A");
  bar->addWidget(decoder_);
  bar->addWidget(row_);
  bar->addWidget(search_, 1);
  QPushButton* prev = Button(bar, "上一个", "BtnTablePrev");
  QPushButton* next = Button(bar, "下一个", "BtnTableNext");
  QPushButton* csv = Button(bar, "导出CSV", "BtnTableCsv");
  QPushButton* text = Button(bar, "导出文本", "BtnTableText");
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
    FillRows();
    ApplyFilter();
  });
  connect(row_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ApplyFilter();
  });
  connect(next, &QPushButton::clicked, this, [this] { host_.Run([this] { FindNext(true); }); });
  connect(prev, &QPushButton::clicked, this, [this] { host_.Run([this] { FindNext(false); }); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { host_.Run([this] { FindNext(true); }); });
  connect(csv, &QPushButton::clicked, this, [this] { host_.Run([this] { ExportCsv(); }); });
  connect(text, &QPushButton::clicked, this, [this] { host_.Run([this] { ExportText(); }); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
    if (!i.isValid() || size_t(i.row()) >= table_.Size() || !OnSelect) return;
    const AnnotationRef a = table_.Ref(size_t(i.row()));
    host_.Run([&] { OnSelect(a); });
  });
  FillDecoders();
  FillRows();
}

void DecodedTableDock::StoreChanged(const SampleRate& rate) {
  model_->Begin();
  period_ = rate;
  table_.Build(store_);
  model_->End();
  FillDecoders();
  FillRows();
  ApplyFilter();
  // Columns as wide as the lines in sight need (decoder names, times at
  // any rate), the last one taking the rest.
  view_->resizeColumnsToContents();
}

void DecodedTableDock::SetTimeOrigin(int64_t origin) {
  if (origin == table_.TimeOrigin()) return;
  table_.SetTimeOrigin(origin);
  if (table_.Size() > 0)
    emit model_->dataChanged(model_->index(0, AnnotationTable::kTime),
                             model_->index(int(table_.Size()) - 1, AnnotationTable::kTime));
}

// The decoder box lists the runs (the chosen one stays chosen while it is
// there); the row box the rows of the chosen one.
void DecodedTableDock::FillDecoders() {
  filling_ = true;
  const QVariant chosen = decoder_->currentData();
  decoder_->clear();
  decoder_->addItem("全部解码器");
  for (const AnnotationTable::RunInfo& r : table_.Runs()) decoder_->addItem(Q(r.Title), r.Id);
  decoder_->setCurrentIndex(std::max(0, chosen.isValid() ? decoder_->findData(chosen) : 0));
  filling_ = false;
}

void DecodedTableDock::FillRows() {
  filling_ = true;
  const QVariant row = row_->currentData();
  row_->clear();
  row_->addItem("全部行");
  const QVariant id = decoder_->currentData();
  for (const AnnotationTable::RunInfo& r : table_.Runs()) {
    if (!id.isValid() || r.Id != id.toUInt()) continue;
    for (size_t k = 0; k < r.Run->RowCount(); ++k) row_->addItem(Q(r.Run->Row(k).Name), int(k));
  }
  row_->setCurrentIndex(std::max(0, row.isValid() ? row_->findData(row) : 0));
  filling_ = false;
}

void DecodedTableDock::ApplyFilter() {
  model_->Begin();
  const QVariant id = decoder_->currentData(), row = row_->currentData();
  table_.SetFilter(id.isValid() ? std::optional<AnnotationStore::RunId>(id.toUInt()) : std::nullopt,
                   row.isValid() ? std::optional<uint16_t>(uint16_t(row.toInt())) : std::nullopt);
  model_->End();
}

void DecodedTableDock::Select(long line) {
  if (line < 0 || size_t(line) >= table_.Size()) return;
  const QModelIndex i = model_->index(int(line), 0);
  view_->setCurrentIndex(i);
  view_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void DecodedTableDock::FindNext(bool forward) {
  const std::string q = search_->text().trimmed().toStdString();
  if (q.empty()) return;
  const long from = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  const long found = table_.Find(q, from, forward);
  if (found < 0) {
    host_.Prompt().Message(kTextNotFound);
    return;
  }
  Select(found);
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
  if (!i.isValid() || size_t(i.row()) >= table_.Size()) return;
  QGuiApplication::clipboard()->setText(Q(table_.LineText(size_t(i.row()), period_)));
}

void DecodedTableDock::ExportCsv() {
  const std::optional<std::string> path = host_.Prompt().SaveFile({"CSV文件(*.csv)", "csv", "导出CSV", ""});
  if (path) WriteFileAtomically(*path, table_.Csv(period_));
}

void DecodedTableDock::ExportText() {
  const std::optional<std::string> path = host_.Prompt().SaveFile({"文本文件(*.txt)", "txt", "导出文本", ""});
  if (path) WriteFileAtomically(*path, table_.Text(period_));
}

}  // namespace zv
