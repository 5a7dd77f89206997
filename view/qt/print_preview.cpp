// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/print_preview.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace zv {

// Puts a document name field into Qt's page setup dialog and makes the print preview use that
// dialog. OfferDocumentName searches the actions of an already built preview and swaps the handler
// of one of them. From then on a trigger runs PageSettings on the preview's own printer, and the
// pages are redrawn only if it returns true.
bool PageSettings(QPrinter& printer, QWidget* parent) {
  QPageSetupDialog dialog(&printer, parent);
  auto* row = new QWidget(&dialog);
  auto* form = new QFormLayout(row);
  form->setContentsMargins(0, 0, 0, 0);
  auto* name = new QLineEdit(printer.docName(), row);
  name->setObjectName("EdtDocName");
  form->addRow(QString::fromUtf8("文档名称"), name);
  if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
    box->insertWidget(0, row);
  } else if (dialog.layout() != nullptr) {
    dialog.layout()->addWidget(row);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written only after acceptance, so cancelling leaves the printer's name as it was.
  printer.setDocName(name->text());
  return true;
}

void OfferDocumentName(QPrintPreviewDialog& preview) {
  // Translated in Qt's own context so that it equals the action's text in the installed language;
  // without a match the preview stays unchanged.
  const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
  for (QAction* a : preview.findChildren<QAction*>()) {
    if (a->text() != caption) continue;
    // Qt's own page setup has no document name: this one takes its place.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, &preview, [&preview] {
      if (!PageSettings(*preview.printer(), &preview)) return;
      if (auto* w = preview.findChild<QPrintPreviewWidget*>()) w->updatePreview();
    });
    return;
  }
}

}  // namespace zv
