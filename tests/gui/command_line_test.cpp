// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line: help and version print and end the program,
// a file opens, Qt's own options pass, anything else is an error.
#include <gtest/gtest.h>

#include "app/qt/command_line.h"

namespace zv {
namespace {

using Action = CommandLine::Action;

struct Case {
  QStringList Args;  // after the program's name
  Action What;
  const char* TextHas;  // part of Text ("" for Run)
  QStringList Files;
};

TEST(CommandLine, HelpVersionFilesAndErrors) {
  const Case cases[] = {
      {{}, Action::Run, "", {}},
      {{"cap.dat"}, Action::Run, "", {"cap.dat"}},
      {{"-platform", "offscreen", "cap.dat"}, Action::Run, "", {"cap.dat"}},
      {{"--style", "fusion", "-reverse"}, Action::Run, "", {}},
      {{"--help"}, Action::Print, "Usage: analyzer [options] [FILE]", {}},
      {{"-h", "cap.dat"}, Action::Print, "-V, --version", {}},
      {{"--version"}, Action::Print, "analyzer 1.23\n", {}},
      {{"cap.dat", "-V"}, Action::Print, "analyzer 1.23\n", {}},
      {{"--bogus"}, Action::Fail, "Unknown option 'bogus'.", {}},
      {{"-platform"}, Action::Fail, "Missing value after '-platform'.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const CommandLine line = ReadCommandLine(QStringList{"analyzer"} + c.Args);
    EXPECT_EQ(line.What, c.What);
    EXPECT_TRUE(line.Text.contains(c.TextHas)) << line.Text.toStdString();
    EXPECT_EQ(line.Files, c.Files);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndTheFile) {
  const QString help = ReadCommandLine({"analyzer", "--help"}).Text;
  for (const char* part : {"-h, --help", "-V, --version", "FILE"}) EXPECT_TRUE(help.contains(part)) << part;
  EXPECT_FALSE(help.contains("platform"));  // Qt's options stay out of the help
}

}  // namespace
}  // namespace zv
