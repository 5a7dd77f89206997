// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/command_line.h"

#include <QCommandLineParser>

#include "model/version.h"

namespace zv {

namespace {

// The options QGuiApplication takes out of argv itself, with a value or without.
const char* const kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",   "qmljsdebugger",
    "style",           "stylesheet",         "display",       "geometry", "title",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",  "name",
    "dialogs"};
// Kept apart from the options with a value because the parser must know whether to take the next
// argument along: in "-platform offscreen" the second word belongs to the option, while in
// "-reverse a.dat" it is the file to open.
const char* const kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};

}  // namespace

// Mistakes are tested first, then help, then version: "--help --version" prints the help, but an
// unknown option beside --help still fails. With none of these, What keeps its default, Run.
CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Zorvane: the program of the Zorvane 16-channel USB logic analyser. Captures from the analyser\n"
      "(ZORVANE_KIT=sim: the simulated one) and shows, measures, decodes and saves the samples.");
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version({"V", "version"}, "Show the version and exit.");
  const QCommandLineOption remote(
      "remote",
      "Let scripts control the window through a socket in $XDG_RUNTIME_DIR/zorvane/ (this user only; "
      "zorvane-cli remote, Python's zorvane.connect()).");
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(remote);
  parser.addPositionalArgument(
      "FILE",
      "A capture to open at start (.dat, as 文件 → 打开 opens it), or a session (.zvs, as 文件 → 打开会话… opens it).",
      "[FILE]");
  for (const char* name : kQtValueOptions) {
    QCommandLineOption o(name, "", "value");
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption o(name);
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }
  // Qt's own options take one dash: -platform offscreen.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

  CommandLine line;
  // parse only reports, where process would print and end the program itself; it returns false for
  // an unknown option or a missing value.
  if (!parser.parse(arguments)) {
    line.What = CommandLine::Action::Fail;
    line.Text = parser.errorText() + "\nRun 'analyzer --help' for the options.";
  } else if (parser.isSet(help)) {
    line.What = CommandLine::Action::Print;
    line.Text = parser.helpText();
    // The parser names the program after the application object's first
    // argument, or a placeholder before there is one: the name is ours.
    const QString usage = "Usage: ";
    // For "Usage: x [options]" the name starts at 7 and end is 8, so one character is replaced. If
    // either marker is not found, the text stays as the parser made it.
    const qsizetype end = line.Text.indexOf(" [options]");
    if (line.Text.startsWith(usage) && end > 0) line.Text.replace(usage.size(), end - usage.size(), "analyzer");
  } else if (parser.isSet(version)) {
    line.What = CommandLine::Action::Print;
    line.Text = QString("analyzer %1\n").arg(kZorvaneVersion);
  } else {
    // The parser skips the first argument as the program's name, so it is not in this list;
    // without a FILE the list is empty.
    line.Files = parser.positionalArguments();
    line.Remote = parser.isSet(remote);
  }
  return line;
}

}  // namespace zv
