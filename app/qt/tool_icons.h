// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Pictures of the tool buttons: SVG files in the resources (app/qt/icons/),
// drawn at the device pixels of each use.
#include <QIcon>

#include "model/qt/ui_order.h"

namespace zv {

// The button's icon; a null icon for keys without one.
QIcon ToolIcon(UiOrder order);
// Buttons that show their caption beside the icon (the others show the icon
// and tell their hint as tool tip).
bool ToolShowsCaption(UiOrder order);

}  // namespace zv
