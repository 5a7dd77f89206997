// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/marker_dock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "model/qt/window_host.h"
#include "view/marker_text.h"
#include "view/navigation.h"

namespace zv {

namespace {

// Lists the markers in a table and turns the user's actions there into changes of the form's
// Marks. Refresh builds the rows anew and stores the marker's id in each cell, so later actions
// find a marker by id rather than by row or pointer. Buttons and cell edits change Marks inside
// the host's Run and leave the rows alone; the dock's user calls Refresh to show the result. The
// filling_ flag keeps cells written by Refresh from being taken for edits.
enum Column { kName, kTime, kSample, kNote, kColumns };
// One title per Column value, in the same order, since the header labels are assigned by position.
const char* const kTitles[] = {"名称", "时间", "采样", "备注"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

QTableWidgetItem* Cell(const QString& text, bool editable, uint64_t id) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
  item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(id));
  return item;
}

}  // namespace

MarkerDock::MarkerDock(WindowHost& w) : QDockWidget(QString::fromUtf8("标记"), w.Window()), w_(w) {
  setObjectName("DockMarkers");
  setAccessibleName(QString::fromUtf8("标记"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 2);
  auto* bar = new QHBoxLayout;
  auto button = [&](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), body);
    b->setObjectName(name);
    bar->addWidget(b);
    return b;
  };
  QPushButton* add = button("添加", "BtnMarkerAdd");
  QPushButton* color = button("颜色…", "BtnMarkerColor");
  QPushButton* remove = button("删除", "BtnMarkerDelete");
  distance_ = new QLabel(body);
  distance_->setObjectName("LblMarkerDistance");
  distance_->setAccessibleName(QString::fromUtf8("标记间距"));
  bar->addWidget(distance_, 1);
  table_ = new QTableWidget(0, kColumns, body);
  table_->setObjectName("TblMarkers");
  table_->setAccessibleName(QString::fromUtf8("标记列表"));
  QStringList headers;
  for (const char* t : kTitles) headers << QString::fromUtf8(t);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editing starts with the edit key or a click on an item already selected; the time and sample
  // cells lack the editable flag, so neither opens an editor there.
  table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addLayout(bar);
  layout->addWidget(table_, 1);
  setWidget(body);

  connect(add, &QPushButton::clicked, this, [this] { w_.Run([this] { AddMarkerAtMovingCursor(w_.Form()); }); });
  connect(remove, &QPushButton::clicked, this, [this] {
    w_.Run([this] {
      // SelectedIds returns its own list, so removing markers does not disturb the loop.
      for (uint64_t id : SelectedIds()) w_.Form().Marks.Remove(id);
    });
  });
  connect(color, &QPushButton::clicked, this, [this] {
    w_.Run([this] {
      const std::vector<uint64_t> ids = SelectedIds();
      const Marker* first = ids.empty() ? nullptr : w_.Form().Marks.Find(ids[0]);
      if (!first) return;
      const std::optional<TColor> c = w_.Prompt().PickColor(first->Color);
      if (!c) return;
      // Each marker is looked up again after the dialog, so one that no longer exists is skipped;
      // Touch then follows once for the whole group.
      for (uint64_t id : ids)
        if (Marker* m = w_.Form().Marks.Find(id)) m->Color = *c;
      w_.Form().Marks.Touch();
    });
  });
  connect(table_, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (!filling_) Edited(row, column);
  });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column == kName || column == kNote) return;  // those edit
    const QTableWidgetItem* item = table_->item(row, kName);
    const Marker* m = item ? w_.Form().Marks.Find(item->data(Qt::UserRole).toULongLong()) : nullptr;
    if (m) w_.Run([&] { GotoPosition(w_.Form(), m->Pos); });
  });
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { ShowDistance(); });
}

// Reads only the name cell of each row, which is enough because selection works by whole rows.
// Going from top to bottom gives the ids in the order Refresh listed them.
std::vector<uint64_t> MarkerDock::SelectedIds() const {
  std::vector<uint64_t> ids;
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QTableWidgetItem* item = table_->item(r, kName);
    if (item && item->isSelected()) ids.push_back(item->data(Qt::UserRole).toULongLong());
  }
  return ids;
}

void MarkerDock::Refresh() {
  // Taken before any cell is replaced, because new items start unselected and the selection would
  // otherwise be lost.
  const std::vector<uint64_t> selected = SelectedIds();
  // Setting items and their data makes the table emit cellChanged; without this flag each filled
  // cell would come back through Edited as a user's change.
  filling_ = true;
  const MainForm& f = w_.Form();
  const std::vector<const Marker*> marks = f.Marks.Sorted();
  table_->setRowCount(int(marks.size()));
  for (int r = 0; r < int(marks.size()); ++r) {
    const Marker& m = *marks[size_t(r)];
    QTableWidgetItem* name = Cell(Q(m.Name), true, m.Id);
    name->setData(Qt::DecorationRole, QColor(Red(m.Color), Green(m.Color), Blue(m.Color)));
    table_->setItem(r, kName, name);
    table_->setItem(r, kTime, Cell(Q(MarkerTimeText(f, m.Pos)), false, m.Id));
    table_->setItem(r, kSample, Cell(QString::number(qulonglong(m.Pos)), false, m.Id));
    QTableWidgetItem* note = Cell(Q(m.Note), true, m.Id);
    note->setToolTip(Q(m.Note));
    table_->setItem(r, kNote, note);
    const bool was = std::find(selected.begin(), selected.end(), m.Id) != selected.end();
    // An item can be selected only once it is in the table, so this follows the setItem calls.
    // Each column must have its item by now, as item(r, c) is used without a null check.
    for (int c = 0; c < kColumns; ++c) table_->item(r, c)->setSelected(was);
  }
  filling_ = false;
  ShowDistance();
}

void MarkerDock::Edited(int row, int column) {
  const QTableWidgetItem* item = table_->item(row, column);
  if (!item || (column != kName && column != kNote)) return;
  // The id and text are copied out first, so the change to the marker does not depend on a table
  // item that a Refresh would delete.
  const uint64_t id = item->data(Qt::UserRole).toULongLong();
  const std::string text = item->text().toStdString();
  w_.Run([&] {
    Marker* m = w_.Form().Marks.Find(id);
    if (!m) return;
    (column == kName ? m->Name : m->Note) = text;
    w_.Form().Marks.Touch();
  });
}

void MarkerDock::ShowDistance() {
  const std::vector<uint64_t> ids = SelectedIds();
  const MainForm& f = w_.Form();
  // With any number of rows selected other than two, both pointers stay null and the hint is
  // shown. Find may also fail for a listed marker that was removed since the last Refresh.
  const Marker* a = ids.size() == 2 ? f.Marks.Find(ids[0]) : nullptr;
  const Marker* b = ids.size() == 2 ? f.Marks.Find(ids[1]) : nullptr;
  distance_->setText(a && b ? Q(MarkerDistanceText(f, *a, *b)) : QString::fromUtf8("选择两个标记显示间距"));
}

}  // namespace zv
