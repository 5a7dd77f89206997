// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a double-click on a decoded item does, wherever the item is shown
// (a decoder window's list, the decoder pane, the decoded-data table): both
// cursors onto its first and last sample and a redraw posted.
#include "decoders/decode_frame.h"
#include "model/main_form.h"

namespace zv {

void CursorsOnSpan(MainForm& f, const DecodeSpan& span);

}  // namespace zv
