// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The two cursors and the moving cursor: set with the mouse on the plot's
// data view, brought into view or fitted into the window with the tool
// buttons.
#include <cstdint>

#include "model/main_form.h"

namespace zv {

enum MouseButton : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };

// Positions are axis positions (the widget converts them from pixels).
// Any button: the moving cursor goes to the sample, the active row to the
// row under the pointer; the left button also places cursor 1.
void PlotLogicMouseDownDataView(MainForm& f, int button, double xAxisPos, double yAxisPos);
// Only while the left or the right button is held: the moving cursor follows.
void PlotLogicMouseMoveDataView(MainForm& f, bool leftOrRightHeld, double xAxisPos);
// Left button only: cursor 2 goes to the sample.
void PlotLogicMouseUpDataView(MainForm& f, int button, double xAxisPos);
// Centre the window on cursor 1 / cursor 2.
void TbBtnCursor1Click(MainForm& f);
void TbBtnCursor2Click(MainForm& f);
// Fit the window to the two cursors (at least 16 samples).
void TbBtnCursorClick(MainForm& f);

// Display row (0 = top) under the Y axis position, kept in a byte: a press on
// the very top edge gives 255.
uint8_t RowAtY(double yAxisPos);

}  // namespace zv
