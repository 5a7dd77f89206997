// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The plot's print preview: Qt's preview window, whose page settings
// ("页面设置": paper, orientation, margins) also offer the document name the
// page prints under.
#include <QPrinter>
#include <functional>

class QDialog;
class QPrintPreviewDialog;
class QWidget;

namespace zv {

// The page settings of printer (Qt's page setup dialog with a "文档名称" row,
// object name "EdtDocName"); on OK the printer takes the name too. true
// when accepted.
bool PageSettings(QPrinter& printer, QWidget* parent);

// Routes the preview's page-settings button to PageSettings, redrawing the
// preview when they were accepted.
void OfferDocumentName(QPrintPreviewDialog& preview);

}  // namespace zv
