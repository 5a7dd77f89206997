// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every command's --help lines its option descriptions up in one column on a
// terminal, whatever the option's value name holds ("DECODER[=ROW…]": "…" is
// three bytes of UTF-8 and one column).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"

namespace zv {
namespace {

size_t Columns(const std::string& text) {
  size_t n = 0;
  for (const char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The column each option row's description starts at (after the padding of
// at least two spaces that follows the option itself).
std::vector<size_t> DescriptionColumns(const std::string& help) {
  std::vector<size_t> columns;
  const size_t options = help.find("Options:\n");
  if (options == std::string::npos) return columns;
  size_t at = options + 9;
  while (at < help.size()) {
    const size_t end = help.find('\n', at);
    const std::string row = help.substr(at, end - at);
    at = end == std::string::npos ? help.size() : end + 1;
    const size_t pad = row.find("  ", 2);
    if (pad == std::string::npos) continue;
    const size_t text = row.find_first_not_of(' ', pad);
    columns.push_back(Columns(row.substr(0, text)));
  }
  return columns;
}

std::vector<cli::Command> EveryCommand() {
  std::vector<cli::Command> all{cli::InfoCommand(), cli::GlitchCommand(), cli::CaptureCommand(),
                                cli::DecodersCommand()};
  for (const auto& group : {cli::DecodeCommands(), cli::ExportCommands(), cli::SigrokDecodeCommands()}) {
    all.insert(all.end(), group.begin(), group.end());
  }
  return all;
}

TEST(CliHelpColumns, OptionDescriptionsStartInOneColumnWithMultiByteValueNames) {
  cli::Command probe{"probe", {"FILE"}, "", "", {}, nullptr};
  probe.Options = {{"annotations", "DECODER[=ROW…]", "rows", 'A'}, {"plain", "VALUE", "plain"}, {"flag", "", "a flag"}};
  std::vector<cli::Command> commands = EveryCommand();
  commands.push_back(probe);
  for (const cli::Command& cmd : commands) {
    const std::vector<size_t> columns = DescriptionColumns(cli::CommandHelp(cmd));
    ASSERT_FALSE(columns.empty()) << cmd.Name;
    for (const size_t c : columns) EXPECT_EQ(c, columns.front()) << cmd.Name << "\n" << cli::CommandHelp(cmd);
  }
}

}  // namespace
}  // namespace zv
