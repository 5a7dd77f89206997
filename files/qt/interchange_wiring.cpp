// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/qt/interchange_wiring.h"

#include <QAction>
#include <QMenu>

#include "files/interchange_commands.h"
#include "model/qt/window_host.h"

namespace zv {

// Adds the VCD and sigrok entries to the export submenu and an import entry to the menu. It reuses
// the submenu if one is already there and makes it otherwise; called after WireFiles, it puts its
// entries below CSV and BIN. The export commands go through the window's Run.
void WireInterchange(WindowHost& w) {
  MainForm& f = w.Form();
  QAction* exportEntry = w.MenuAction(UiOrder::MenuExport);
  QMenu* exportMenu =
      exportEntry && exportEntry->menu() ? exportEntry->menu() : w.AddSubMenu(UiOrder::MenuExport, "导出");
  QAction* vcd = exportMenu->addAction("VCD格式");
  vcd->setObjectName("MenuVCD");
  QObject::connect(vcd, &QAction::triggered, exportMenu, [&w, &f] { w.Run([&f] { ExportVcd(f); }); });
  QAction* sr = exportMenu->addAction("sigrok格式");
  sr->setObjectName("MenuSigrok");
  QObject::connect(sr, &QAction::triggered, exportMenu, [&w, &f] { w.Run([&f] { ExportSigrok(f); }); });

  w.AddMenuAction(UiOrder::MenuImport, "导入", [&f] { ImportCapture(f); })->setObjectName("MenuImport");
}

}  // namespace zv
