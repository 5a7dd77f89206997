// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The File menu's and Settings menu's file entries and their tool buttons:
// open and save the capture data file, save image, print and print preview,
// CSV and BIN export, settings files. A capture file dropped on the window
// or named on the command line opens as "打开" would.
#include <functional>
#include <string>
#include <vector>

namespace zv {

class WindowHost;

void WireFiles(WindowHost& w);

// The program's arguments without the program name, as the bytes the
// program was given (a file name need not be UTF-8): the first that is not
// an option is opened as a capture data file.
void OpenFromCommandLine(WindowHost& w, const std::vector<std::string>& arguments);

// What opens a session file (.zvs) named on the command line or dropped on
// the window (the window's session wiring sets it; without it such a file
// opens as any other).
void SetSessionOpener(std::function<void(const std::string& path)> open);

}  // namespace zv
