// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's command line: `analyzer [--remote] [FILE]`, `--help`, `--version`.
// Read before the application object exists, so that the help and the
// version print without a window and without a display.
#include <QString>
#include <QStringList>

namespace zv {

struct CommandLine {
  enum class Action { Run, Print, Fail };
  Action What = Action::Run;
  QString Text;         // Print: for stdout; Fail: the error for stderr
  QStringList Files;    // Run: the capture to open (the first one)
  bool Remote = false;  // --remote: listen for a script (app/qt/remote_server.h)
};

// arguments: as argv, the program's name first. Options of Qt itself
// (-platform, -style, ...) are left to the application: they are no error here.
CommandLine ReadCommandLine(const QStringList& arguments);

}  // namespace zv
