// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/qt/compare_dock.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "model/errors.h"
#include "model/qt/window_host.h"

namespace zv {

// The differences as rows: 起始样本, 时间, 长度, 通道.
class DiffTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The reset makes attached views drop their indexes and ask for the row count again. The shared
  // pointer keeps the differences alive while the table shows them; null empties the table.
  void Set(std::shared_ptr<const CaptureDiff> diff, SampleRate rate) {
    beginResetModel();
    diff_ = std::move(diff);
    rate_ = rate;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    // A flat table has no children, hence 0 under a valid parent. Qt counts rows in int, so the
    // number is capped at 2^30 before the cast.
    return parent.isValid() || !diff_ ? 0 : int(std::min<size_t>(diff_->Spans.size(), 1u << 30));
  }
  int columnCount(const QModelIndex&) const override { return 4; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"起始样本", "时间", "长度", "通道"};
    return QString::fromUtf8(titles[section]);
  }
  // Relies on index.row() being below rowCount, which holds for the indexes a view makes from this
  // model; the row is not checked again.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!diff_ || role != Qt::DisplayRole) return {};
    const DiffSpan& s = diff_->Spans[size_t(index.row())];
    switch (index.column()) {
      case 0: return QString::number(s.First);
      // Without a time base, as for samples counted on an external clock, the time column stays
      // blank.
      case 1: return rate_.HasTimeBase() ? QString::fromStdString(rate_.TimeText(int64_t(s.First))) : QString();
      case 2: return QString::number(s.Length);
      default: return QString::fromStdString(DiffChannelsText(s.Channels));
    }
  }

 private:
  std::shared_ptr<const CaptureDiff> diff_;
  SampleRate rate_;
};

// The widgets are children of body and body goes to the dock by setWidget, so Qt's parent chain
// deletes them and the member pointers own nothing.
CompareDock::CompareDock(WindowHost& w) : QDockWidget(QString::fromUtf8("比较"), w.Window()) {
  // QMainWindow's saveState and restoreState recognise a dock by its object name.
  setObjectName("DockCompare");
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel(QString::fromUtf8("对齐"), body));
  align_ = new QComboBox(body);
  align_->setObjectName("CmbCompareAlign");
  // The order is fixed: Options and the slot that enables the offset box both go by the index, 0
  // start, 1 trigger, 2 offset.
  align_->addItems({QString::fromUtf8("起点"), QString::fromUtf8("触发点"), QString::fromUtf8("偏移")});
  options->addWidget(align_);
  offset_ = new QLineEdit("0", body);
  offset_->setObjectName("EdtCompareOffset");
  offset_->setToolTip(QString::fromUtf8("被比较采集的样本 0 对着当前采集的这个样本"));
  offset_->setMaximumWidth(110);
  // Matches the first alignment, which is selected from the start without the slot below having
  // run.
  offset_->setEnabled(false);
  options->addWidget(offset_);
  options->addWidget(new QLabel(QString::fromUtf8("容差（样本）"), body));
  tolerance_ = new QLineEdit("0", body);
  tolerance_->setObjectName("EdtCompareTolerance");
  tolerance_->setToolTip(QString::fromUtf8("相差不超过这么多样本的边沿视为同一边沿"));
  tolerance_->setMaximumWidth(80);
  options->addWidget(tolerance_);
  again_ = new QPushButton(QString::fromUtf8("重新比较"), body);
  options->addWidget(again_);
  options->addStretch(1);
  column->addLayout(options);
  auto* found = new QHBoxLayout;
  summary_ = new QLabel(body);
  summary_->setObjectName("LblCompareSummary");
  found->addWidget(summary_, 1);
  previous_ = new QPushButton(QString::fromUtf8("上一个差异"), body);
  next_ = new QPushButton(QString::fromUtf8("下一个差异"), body);
  found->addWidget(previous_);
  found->addWidget(next_);
  column->addLayout(found);
  table_ = new QTableView(body);
  table_->setObjectName("TblCompare");
  // setModel does not take ownership, so the table is made the model's parent.
  model_ = new DiffTableModel(table_);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(table_, 1);
  setWidget(body);
  connect(align_, &QComboBox::currentIndexChanged, this, [this](int i) { offset_->setEnabled(i == 2); });
  // Enter on a row arrives as activated and a mouse click as clicked. A double click can emit
  // RowPicked several times for one row, so its receivers must bear repeats.
  connect(table_, &QTableView::activated, this, [this](const QModelIndex& i) { emit RowPicked(i.row()); });
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& i) { emit RowPicked(i.row()); });
}

// Reads the boxes afresh at each call, so edited values count from the next comparison on, not for
// the one shown.
DiffOptions CompareDock::Options() const {
  DiffOptions o;
  o.Align = align_->currentIndex() == 1   ? DiffAlign::Trigger
            : align_->currentIndex() == 2 ? DiffAlign::Offset
                                          : DiffAlign::Start;
  // Parsed only when it is used: bad text in the disabled offset box does not block the other
  // alignments.
  if (o.Align == DiffAlign::Offset) o.Offset = StrToInt64(offset_->text().trimmed().toStdString());
  const int64_t tolerance = StrToInt64(tolerance_->text().trimmed().toStdString());
  // Refused before the cast, where -1 would turn into 18446744073709551615 and make every edge
  // match.
  if (tolerance < 0) throw ConversionError("'" + tolerance_->text().toStdString() + "' is not a valid integer value");
  o.Tolerance = uint64_t(tolerance);
  return o;
}

// Needs a capture in f even when there is no comparison to show, since its rate is read either
// way.
void CompareDock::Show(const Comparison& c, const MainForm& f) {
  const bool holds = c.Holds(f);
  model_->Set(holds ? c.Diff : nullptr, f.St.Cap->Rate);
  summary_->setText(holds ? QString::fromStdString(ComparisonSummary(c)) + QString::fromUtf8("：") +
                                QString::fromStdString(c.Path)
                          : QString());
  // holds comes first so that Diff is not followed when the comparison no longer stands.
  previous_->setEnabled(holds && !c.Diff->Spans.empty());
  next_->setEnabled(holds && !c.Diff->Spans.empty());
  // The path outlives the differences, so a comparison ended by a new capture can be run again
  // against the same file.
  again_->setEnabled(holds || !c.Path.empty());
}

}  // namespace zv
