// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Menu "测试" test patterns, "帮助" → "关于..", "文件" → "退出".
#include <QAction>
#include <QWidget>

#include "app/device_commands.h"
#include "app/qt/about_box.h"
#include "app/qt/wiring.h"
#include "model/qt/window_host.h"

namespace zv {

// Adds menu entries that send one of four test patterns, show the About box or close the window.
// The handlers keep references to the form, the box and the window, so these must outlive the
// entries.
void WireDevice(WindowHost& w, TAboutBox& about) {
  MainForm& f = w.Form();
  w.AddMenuAction(UiOrder::MenuZero, "0x0000", [&f] { MenuTestPatternClick(f, kPatternZero); });
  w.AddMenuAction(UiOrder::MenuFF, "0xffff", [&f] { MenuTestPatternClick(f, kPatternOnes); });
  w.AddMenuAction(UiOrder::Menu5A, "0x55aa", [&f] { MenuTestPatternClick(f, kPattern55AA); });
  w.AddMenuAction(UiOrder::MenuCnt, "计数器", [&f] { MenuTestPatternClick(f, kPatternCounter); });
  w.AddMenuAction(UiOrder::MenuAbout, "关于..", [&about] {
    about.show();
    // show alone would leave an already open box behind other windows.
    about.raise();
    about.activateWindow();
  });
  w.AddMenuAction(UiOrder::MenuExit, "退出", [&w] { w.Window()->close(); });
}

}  // namespace zv
