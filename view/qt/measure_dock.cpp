// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/measure_dock.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// Fills the measurement dock, a label with the measured range above a read-only table. The
// constructor builds the table with its headers and no rows; Show then sets the label, fits the
// row count to the lines and puts a new item in each cell. The headers here and the cell pointers
// in Show are matched by position alone.
const char* const kColumns[] = {"通道", "上升沿", "下降沿", "频率", "周期", "占空比", "最短脉冲", "最长脉冲"};
constexpr int kColumnCount = int(std::size(kColumns));

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed into. The item
// has no parent until setItem hands it to the table.
QTableWidgetItem* Cell(const std::string& text) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

MeasureDock::MeasureDock(QWidget* parent) : QDockWidget(QString::fromUtf8("测量"), parent) {
  setObjectName("DockMeasure");
  setAccessibleName(QString::fromUtf8("测量"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 2);
  range_ = new QLabel(body);
  range_->setObjectName("LblMeasureRange");
  range_->setAccessibleName(QString::fromUtf8("测量范围"));
  table_ = new QTableWidget(0, kColumnCount, body);
  table_->setObjectName("TblMeasure");
  table_->setAccessibleName(QString::fromUtf8("光标间测量结果"));
  QStringList headers;
  for (const char* c : kColumns) headers << QString::fromUtf8(c);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  // Compact lines: sixteen channels fit without taking the plot's height.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(range_);
  layout->addWidget(table_);
  setWidget(body);
}

void MeasureDock::Show(const Measurements::Table& t) {
  range_->setText(QString::fromStdString(t.Range));
  // Surplus rows go together with their items; no lines at all leaves just the headers.
  table_->setRowCount(int(t.Lines.size()));
  for (int r = 0; r < int(t.Lines.size()); ++r) {
    const Measurements::Line& l = t.Lines[size_t(r)];
    const RangeCells& c = l.Cells;
    // Keep this in the order and number of kColumns: the loop below runs to kColumnCount and would
    // read past a shorter array.
    const std::string* cells[] = {&l.Name,   &c.Rising, &c.Falling,  &c.Frequency,
                                  &c.Period, &c.Duty,   &c.Shortest, &c.Longest};
    for (int k = 0; k < kColumnCount; ++k) table_->setItem(r, k, Cell(*cells[k]));
  }
}

}  // namespace zv
