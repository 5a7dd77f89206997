// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 文件 → 打开会话… / 保存会话…: the window's work kept in a session file
// (.zvs, files/session_file.h) and brought back: the capture, the channel
// table, the decoders with their hidden rows, the view window and cursors,
// the markers and the note, the decoded-data table's filter. A session
// named on the command line or dropped on the window opens the same way.
#include <string>

namespace zv {

class AnnotationLayer;
class WindowHost;

void WireSessions(WindowHost& w, AnnotationLayer& layer);

// Opens the session at path in the window. A session that cannot be read
// or has a setup no decoder takes is refused before anything changes.
void OpenSession(WindowHost& w, AnnotationLayer& layer, const std::string& path);
void SaveSession(WindowHost& w, AnnotationLayer& layer, const std::string& path);

}  // namespace zv
