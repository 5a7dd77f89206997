// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Names for screen readers: every control of the main window is named, by
// its hint where it has one (a hint alone would be only the description),
// and the tool bar's controls are read in their order on the screen.
class QToolBar;
class QWidget;

namespace zv {

class WindowHost;

// Name of the tool bar's overflow button ("更多工具").
inline constexpr const char* kTextToolBarOverflow = "更多工具";

// Call once every part has added its controls.
void NameControls(WindowHost& w);

// Puts the tool bar's controls in the order of its entries, the order a
// screen reader reads them in (they were made in the order the parts added
// them); the overflow button stays last.
void OrderToolBarForReaders(QToolBar* bar);

}  // namespace zv
