// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Moving the window the plot shows: the redraw message, the scroll bar, zoom,
// go to a position or the trigger, and stepping from edge to edge of the
// active row. Every move ends in Paint.
#include <cstdint>

#include "model/main_form.h"

namespace zv {

// The redraw message: repaints the window the X axis shows, clamped to the
// capture, redraws the marker lines, the label column and the status bar.
void WMPlotRedraw(MainForm& f);
// Any scroll notification: paints the window starting at the scroll bar's
// Position (the wiring stores the control's position in the model first).
void SbLogicScroll(MainForm& f);
void TbBtnZoomInClick(MainForm& f);
void TbBtnZoomOutClick(MainForm& f);
void TbBtnZoomFitClick(MainForm& f);
// Centres the window on position, keeping its length.
void GotoPosition(MainForm& f, SamplePos position);
void TbBtnTrigPstClick(MainForm& f);
// Enter in the go-to box. A text that is no whole number throws
// ConversionError (the handler's guard shows it).
void EdtGotoEnter(MainForm& f);
// A key typed in the go-to box: the number boxes' filter (NumberBoxKeyAccepted),
// Enter running EdtGotoEnter. True when the key goes into the text.
bool EdtGotoKeyAccepted(char32_t key, MainForm& f);
void TbBtnPreEdgClick(MainForm& f);
void TbBtnNextEdgClick(MainForm& f);

// Mouse wheel and keyboard moves. They keep the window inside the capture.
// Scrolls the window by pages (page step = span div 16, at least 1 sample);
// positive pages move towards the end of the capture.
void ScrollByPages(MainForm& f, int pages);
// Puts the window at the start / at the end of the capture.
void ScrollToStart(MainForm& f);
void ScrollToEnd(MainForm& f);
// Zooms in (halves the span, as long as it is above 16) or out (doubles it,
// up to the whole capture) keeping the sample at xAxisPos where it is on the
// screen.
void ZoomInAt(MainForm& f, double xAxisPos);
void ZoomOutAt(MainForm& f, double xAxisPos);

}  // namespace zv
