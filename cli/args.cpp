// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/args.h"

#include <algorithm>

namespace zv::cli {

namespace {

// Parses a command's arguments against its option table and builds the help text from the same
// table. ParseArgs sorts the words into flags, option values and positionals; IntOption and
// ChoiceOption then read single values from its result and check them. The first bad argument
// found ends the work with a UsageError. A help flag skips the checks on the number of
// positionals, but not an error met while the words are being read.
const Option* Find(const Command& cmd, const std::string& name) {
  for (const Option& o : cmd.Options) {
    if (o.Name == name) return &o;
  }
  return nullptr;
}

const Option* FindShort(const Command& cmd, char c) {
  for (const Option& o : cmd.Options) {
    if (o.Short != 0 && o.Short == c) return &o;
  }
  return nullptr;
}

// The columns a help text takes on a terminal: one per character, so a
// "…" (three bytes of UTF-8) pads like a letter.
size_t Columns(const std::string& text) {
  // A byte whose top two bits are 10 continues a character: of the bytes E2 80 A6 only E2 is
  // counted.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Usage(const Command& cmd) {
  std::string u = "zorvane-cli " + cmd.Name;
  for (const std::string& p : cmd.Positional) u += " " + p;
  return u + " [OPTION…]";
}

}  // namespace

Parsed ParseArgs(const Command& cmd, const std::vector<std::string>& args) {
  Parsed p;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty word are too short to be options and count as positionals; so does
    // everything after "--".
    if (optionsEnd || a.size() < 2 || a[0] != '-') {
      p.Positionals.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      p.Flags.insert("help");
      continue;
    }
    const Option* o = nullptr;
    std::string name, value;
    bool inlineValue = false;
    if (a.rfind("--", 0) != 0) {
      // Only a two-character word is looked up, so joined forms such as -ab or -n5 are refused as
      // unknown.
      o = a.size() == 2 ? FindShort(cmd, a[1]) : nullptr;
      if (o == nullptr) throw UsageError("Unknown option " + a);
      name = o->Name;
    } else {
      name = a.substr(2);
      // Splits at the first "=" only: --opt=a=b gives the name opt and the value a=b. With --opt=
      // the value is empty, and inlineValue still marks it as given.
      const size_t eq = name.find('=');
      inlineValue = eq != std::string::npos;
      if (inlineValue) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      o = Find(cmd, name);
    }
    if (o == nullptr) throw UsageError("Unknown option --" + name);
    if (o->ValueName.empty()) {
      if (inlineValue) throw UsageError("Option --" + name + " takes no value");
      p.Flags.insert(name);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw UsageError("Missing argument for --" + name);
      // The next word is taken whatever it looks like, even with a leading dash; ++i keeps the
      // loop from reading it again.
      value = args[++i];
    }
    // For a repeated option Values keeps the last value, while All keeps them in the order given.
    p.Values[name] = value;
    p.All[name].push_back(value);
  }
  if (p.Flags.count("help")) return p;
  if (p.Positionals.size() < cmd.Positional.size()) {
    throw UsageError("Missing " + cmd.Positional[p.Positionals.size()] + " (usage: " + Usage(cmd) + ")");
  }
  // A last positional "FILE..." takes any number of them.
  const bool more = !cmd.Positional.empty() && cmd.Positional.back().size() > 3 &&
                    cmd.Positional.back().compare(cmd.Positional.back().size() - 3, 3, "...") == 0;
  // "..." lifts only the upper limit; the check above still asks for at least one such argument.
  if (p.Positionals.size() > cmd.Positional.size() && !more) {
    throw UsageError("Unexpected argument '" + p.Positionals[cmd.Positional.size()] + "' (usage: " + Usage(cmd) + ")");
  }
  return p;
}

std::string CommandHelp(const Command& cmd) {
  std::string h = "Usage:\n  " + Usage(cmd) + "\n\n";
  if (!cmd.Description.empty()) h += cmd.Description + "\n\n";
  std::vector<std::pair<std::string, std::string>> rows{{"-h, --help", "Show help options"}};
  for (const Option& o : cmd.Options) {
    const std::string lead = o.Short != 0 ? std::string("-") + o.Short + ", --" : "--";
    rows.emplace_back(lead + o.Name + (o.ValueName.empty() ? "" : " " + o.ValueName), o.Help);
  }
  size_t width = 0;
  for (const auto& r : rows) width = std::max(width, Columns(r.first));
  h += "Options:\n";
  // Padding is counted in columns: the widest entry gets 4 spaces, one 3 columns narrower gets 7.
  for (const auto& r : rows) h += "  " + r.first + std::string(width - Columns(r.first) + 4, ' ') + r.second + "\n";
  return h;
}

int IntOption(const Parsed& p, const std::string& name, int fallback, int min, int max) {
  const auto it = p.Values.find(name);
  if (it == p.Values.end()) return fallback;
  const std::string& v = it->second;
  long long n = 0;
  // Ten digits at most keep stoll within long long. 9999999999 still converts, then fails against
  // max, so the cast to int below cannot overflow. A sign is not a digit, so "-1" and "+1" are
  // refused.
  bool ok =
      !v.empty() && v.size() <= 10 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (ok) n = std::stoll(v);
  if (!ok || n < min || n > max) {
    throw UsageError("Invalid value '" + v + "' for --" + name + " (a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ")");
  }
  return int(n);
}

std::string ChoiceOption(const Parsed& p, const std::string& name, const std::string& fallback,
                         const std::vector<std::string>& choices) {
  std::string v = p.Value(name, fallback);
  // The check covers a fallback that Value returns as well, so the fallback has to be among the
  // choices.
  if (std::find(choices.begin(), choices.end(), v) != choices.end()) return v;
  std::string list;
  for (const std::string& c : choices) list.append(list.empty() ? "" : ", ").append(c);
  throw UsageError("Invalid value '" + v + "' for --" + name + " (one of " + list + ")");
}

}  // namespace zv::cli
