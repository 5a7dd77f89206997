// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder pane's context menu: a row's entries (hide it, collapse its
// decoder's rows, copy or export its annotations, remove its decoder), each
// with the shortcut that runs it on the pane's focused row, and the pane's
// own (add a decoder, show every row).
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

#include "decoders/qt/annotation_layer.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

AnnotationTable AnnotationLayer::RowTable(AnnotationStore::RunId id, uint16_t row) const {
  AnnotationTable t;
  t.Build(store_);
  t.SetFilter(id, row);
  t.SetTimeOrigin(TimeOrigin(w_.Form()));
  return t;
}

std::vector<AnnotationLayer::RowAction> AnnotationLayer::RowActions(const DecoderPane::ShownRow& r) {
  std::vector<RowAction> out;
  const AnnotationStore::Entry* e = store_.Find(r.Id);
  if (e == nullptr) return out;
  const AnnotationStore::RunId id = r.Id;
  const uint16_t row = r.Row;
  if (e->Run) {
    const QString rowName = Q(e->Run->Row(row).Name);
    const QString title = Q(e->Title.empty() ? e->Run->DecoderName() : e->Title);
    if (!r.Collapsed)
      out.push_back(
          {"隐藏行“" + rowName + "”", QKeySequence(Qt::Key_H), [this, id, row] { SetRowHidden(id, row, true); }});
    if (r.Collapsed || e->Run->RowCount() > 1) {
      const bool fold = !r.Collapsed;
      out.push_back({(fold ? "折叠“" : "展开“") + title + "”的行", QKeySequence(Qt::Key_Space),
                     [this, id, fold] { pane_->SetCollapsed(id, fold); }});
    }
    out.push_back({"复制行“" + rowName + "”的注释", QKeySequence::Copy, [this, id, row] {
                     QGuiApplication::clipboard()->setText(Q(RowTable(id, row).Text(CapturePeriod())));
                   }});
    out.push_back(
        {"导出行“" + rowName + "”的注释…", QKeySequence(Qt::CTRL | Qt::Key_E), [this, id, row] {
           const std::optional<std::string> path = w_.Prompt().SaveFile({"CSV文件(*.csv)", "csv", "导出CSV", ""});
           if (path) WriteFileAtomically(*path, RowTable(id, row).Csv(CapturePeriod()));
         }});
  }
  // Removing a decoder takes what is stacked on it too: the entry says so.
  const size_t above = StackedOn(id);
  const QString with = above == 0 ? QString() : QString("（连同叠加于其上的%1个解码器）").arg(above);
  out.push_back(
      {"移除解码器“" + Q(e->Title) + "”" + with, QKeySequence(Qt::Key_Delete), [this, id] { RemoveDecoder(id); }});
  return out;
}

void AnnotationLayer::ContextMenu(QPoint globalPos, std::optional<DecoderPane::ShownRow> row) {
  auto* menu = new QMenu(w_.Window());
  menu->setObjectName("MnuDecoderPane");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* add = menu->addAction("添加到波形…", this, [this] { w_.Run([this] { OpenAddDialog(); }); });
  add->setShortcut(QKeySequence(Qt::Key_Insert));
  if (row) {
    const std::vector<RowAction> actions = RowActions(*row);
    if (!actions.empty()) menu->addSeparator();
    for (const RowAction& a : actions) {
      QAction* act = menu->addAction(a.Text, this, [this, run = a.Run] { w_.Run(run); });
      act->setShortcut(a.Key);
    }
  }
  const bool anyHidden = std::any_of(store_.Entries().begin(), store_.Entries().end(), [](const auto& en) {
    return std::find(en.HiddenRows.begin(), en.HiddenRows.end(), true) != en.HiddenRows.end();
  });
  if (anyHidden) menu->addAction("显示全部行", this, [this] { w_.Run([this] { ShowAllRows(); }); });
  menu->popup(globalPos);
}

}  // namespace zv
