// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's side of a session file: what of the window a session keeps
// (the capture, view window, cursors, markers and note; the decoders and
// the table's filter are added by the decoder layer's wiring), and putting
// an opened session back into the window.
#include <string>

#include "files/session_file.h"
#include "model/main_form.h"
#include "model/prompter.h"

namespace zv {

inline FileDialogRequest SessionFileDialog() { return {"会话文件(*.zvs)", "zvs", "", ""}; }

// The view window, the cursors, the moving cursor, the markers and the note.
SessionState WindowSession(const MainForm& f);
// Writes the capture in memory with s (from WindowSession) to path, atomically.
void SaveWindowSession(const MainForm& f, const std::string& path, const SessionState& s);
// The session's capture, view window, cursors, moving cursor, markers and
// note in the window (the decoders are the caller's). The session is read
// and checked before: this changes the window only.
void ApplySession(MainForm& f, SessionFile& s);
// The moving cursor to sample p, with the value labels and status panels.
void MoveCursorTo(MainForm& f, SamplePos p);

}  // namespace zv
