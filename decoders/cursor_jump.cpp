// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/cursor_jump.h"

namespace zv {

void CursorsOnSpan(MainForm& f, const DecodeSpan& span) {
  f.View.Cursor1Pos = span.StartIdx;
  f.View.Cursor2Pos = span.EndIdx;
  f.RequestRedraw();
}

}  // namespace zv
