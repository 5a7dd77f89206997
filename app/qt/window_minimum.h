// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The smallest size of the main window at which everything still works: the
// whole tool bar in one line (no item behind its overflow button), the six
// status panels wide enough for their longest usual texts, and 16 display
// rows far enough apart for their labels to stay readable.
#include <QSize>

namespace zv {

class WindowHost;

// Readable rows: a label is 16 px high; rows at least this far apart.
inline constexpr int kMinRowPitch = 18;

// Call once every part has added its tool-bar items. Sets the central
// widget's minimum height and returns the window's minimum size.
QSize MinimumWindowSize(WindowHost& w);

}  // namespace zv
