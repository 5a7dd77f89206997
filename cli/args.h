// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line of zorvane-cli: subcommands with long options, help texts
// in the layout sigrok-cli's --help uses, and usage errors as one line.
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::cli {

// Bad arguments: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string Name;       // long name without "--"
  std::string ValueName;  // "" for a flag
  std::string Help;       // one line; the default in brackets where there is one
  char Short = 0;         // 'P' for -P VALUE as well, 0 for none
};

struct Parsed {
  std::vector<std::string> Positionals;
  std::map<std::string, std::string> Values;
  std::set<std::string> Flags;
  std::map<std::string, std::vector<std::string>> All;  // every value of an option given more than once
  bool Has(const std::string& name) const { return Values.count(name) != 0 || Flags.count(name) != 0; }
  std::string Value(const std::string& name, const std::string& fallback) const {
    const auto it = Values.find(name);
    return it == Values.end() ? fallback : it->second;
  }
};

struct Io {
  std::ostream& Out;
  std::ostream& Err;
  bool ErrIsTerminal = false;
};

struct Command {
  std::string Name;                     // "decode uart"
  std::vector<std::string> Positional;  // "FILE", "OUT"
  std::string Summary;                  // one line for the command list
  std::string Description;              // paragraph(s) of its --help
  std::vector<Option> Options;
  std::function<int(const Parsed&, Io&)> Run;
};

// Parses args (those after the command's words) for cmd; "--help"/"-h" sets
// the flag "help". Throws UsageError("Unknown option --x", ...).
Parsed ParseArgs(const Command& cmd, const std::vector<std::string>& args);

// "Usage:\n  zorvane-cli decode uart FILE [OPTION…]\n\n..." as sigrok-cli
// lays its help out.
std::string CommandHelp(const Command& cmd);

// Option values. Throw UsageError naming the option.
int IntOption(const Parsed& p, const std::string& name, int fallback, int min, int max);
std::string ChoiceOption(const Parsed& p, const std::string& name, const std::string& fallback,
                         const std::vector<std::string>& choices);

}  // namespace zv::cli
