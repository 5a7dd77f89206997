// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli.h"

#include <algorithm>
#include <new>

#include "model/errors.h"
#include "model/version.h"

namespace zv::cli {

namespace {

// Turns the words of the command line into one command's run and its outcome into an exit status.
// A table of commands is built afresh for each call; it feeds the top-level help, the lookup by
// one or two words and the error texts that list a group's formats. The words left after the
// command's name are parsed against that command's options and handed to its Run function.
// Failures travel as exceptions to a single place at the end, where their type decides between
// status 1 and 2.
std::vector<Command> AllCommands() {
  std::vector<Command> all;
  all.push_back(InfoCommand());
  for (Command& c : DecodeCommands()) all.push_back(std::move(c));
  for (Command& c : SigrokDecodeCommands()) all.push_back(std::move(c));
  for (Command& c : SessionCommands()) all.push_back(std::move(c));
  all.push_back(DecodersCommand());
  for (Command& c : ExportCommands()) all.push_back(std::move(c));
  all.push_back(GlitchCommand());
  all.push_back(CaptureCommand());
  all.push_back(RemoteCommand());
  all.push_back(DiffCommand());
  return all;
}

std::string TopHelp(const std::vector<Command>& all) {
  std::string h =
      "Usage:\n  zorvane-cli COMMAND [ARGUMENT…] [OPTION…]\n\n"
      "Captures from the Zorvane 16-channel logic analyser, and reads, decodes and\n"
      "converts its capture files (.dat) and the files of other tools: sigrok\n"
      "sessions (.sr), Value Change Dumps (.vcd) and raw 16-bit sample words (.bin).\n\n"
      "Commands:\n";
  // Two passes, since the column width is known only after the longest "name plus positionals" has
  // been found.
  size_t width = 0;
  std::vector<std::string> heads;
  for (const Command& c : all) {
    std::string head = c.Name;
    for (const std::string& p : c.Positional) head += " " + p;
    heads.push_back(head);
    width = std::max(width, head.size());
  }
  for (size_t i = 0; i < all.size(); ++i) {
    // The longest head gets 4 spaces after it and shorter ones are padded to the same column: with
    // a width of 20, a head of 16 characters gets 8.
    h += "  " + heads[i] + std::string(width - heads[i].size() + 4, ' ') + all[i].Summary + "\n";
  }
  h += "\nHelp Options:\n  -h, --help       Show help options\n  -V, --version    Show version\n\n"
       "Run 'zorvane-cli COMMAND --help' for the options of a command.\n"
       "Exit status: 0 success, 1 unreadable file, bad data or analyser failure, 2 bad arguments.\n";
  return h;
}

}  // namespace

int CliMain(const std::vector<std::string>& args, Io& io) {
  const std::vector<Command> all = AllCommands();
  try {
    if (args.empty()) throw UsageError("Missing command (see 'zorvane-cli --help')");
    if (args[0] == "-h" || args[0] == "--help") {
      io.Out << TopHelp(all);
      return 0;
    }
    if (args[0] == "-V" || args[0] == "--version") {
      io.Out << "zorvane-cli " << kZorvaneVersion << "\n";
      return 0;
    }
    // The longest command name that the words start with.
    const Command* cmd = nullptr;
    // How many leading words belong to the command's name and must not reach ParseArgs. For
    // "decode uart a.dat" it is 2, which leaves "a.dat".
    size_t words = 0;
    for (const Command& c : all) {
      const size_t space = c.Name.find(' ');
      const bool two = space != std::string::npos;
      if (two && args.size() >= 2 && args[0] == c.Name.substr(0, space) && args[1] == c.Name.substr(space + 1)) {
        cmd = &c;
        words = 2;
      } else if (!two && args[0] == c.Name) {
        cmd = &c;
        words = 1;
      }
    }
    if (cmd == nullptr) {
      // No command fits, but the first word may be the first half of two-word names. Their second
      // halves are collected to tell "Unknown command" from a missing or unknown format.
      std::string group;
      for (const Command& c : all) {
        const size_t space = c.Name.find(' ');
        if (space != std::string::npos && c.Name.substr(0, space) == args[0]) {
          group += (group.empty() ? "" : ", ") + c.Name.substr(space + 1);
        }
      }
      if (group.empty()) throw UsageError("Unknown command '" + args[0] + "' (see 'zorvane-cli --help')");
      if (args.size() >= 2 && (args[1] == "-h" || args[1] == "--help")) {
        for (const Command& c : all) {
          // The space after the word matters: without it "decode" would also match the command
          // "decoders".
          if (c.Name.rfind(args[0] + " ", 0) == 0) io.Out << CommandHelp(c) << "\n";
        }
        return 0;
      }
      throw UsageError(args.size() < 2 ? "Missing " + args[0] + " format (" + group + ")"
                                       : "Unknown " + args[0] + " format '" + args[1] + "' (" + group + ")");
    }
    const Parsed p = ParseArgs(*cmd, std::vector<std::string>(args.begin() + long(words), args.end()));
    // Help is answered before Run, so asking for it does not start the command's work.
    if (p.Flags.count("help")) {
      io.Out << CommandHelp(*cmd);
      return 0;
    }
    return cmd->Run(p, io);
  } catch (const UsageError& e) {
    // This handler has to stand before the one for std::exception, from which UsageError derives;
    // otherwise bad arguments would end with status 1.
    io.Err << "zorvane-cli: " << e.what() << "\n";
    return 2;
  } catch (const std::bad_alloc&) {
    io.Err << "Error: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    io.Err << "Error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace zv::cli
