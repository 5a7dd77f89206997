// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remote_request.h"

#include <cmath>

namespace zv {

// Checks request lines against a table of commands and builds the reply lines. ParseRemoteRequest
// goes through size, JSON syntax, id, member names, command and arguments in that order and throws
// at the first fault; once the id is read, errors carry it so that a failure reply can name its
// request. The typed getters of RemoteRequest rely on these checks and do not test the type again.
// The table is built on the first call and shared from then on, so pointers to its entries stay
// valid.
const std::vector<RemoteCommandSpec>& RemoteCommands() {
  using A = RemoteArg;
  static const std::vector<RemoteCommandSpec> kCommands = {
      {"ping", {}, "The program and its version"},
      {"status", {}, "The capture, the cursors, the view and the decoders"},
      {"capture.start",
       {{"period", A::Text, false}, {"depth", A::Count, false}, {"trigger_position", A::Count, false}},
       "Starts a capture (period: a period box item; depth, trigger_position: K samples)"},
      {"capture.wait", {{"timeout", A::Seconds, false}}, "Waits until the capture cycle has ended"},
      {"capture.stop", {}, "Stops the capture"},
      {"file.open", {{"path", A::Text, true}}, "Opens a capture or session file"},
      {"file.save", {{"path", A::Text, true}}, "Saves the capture as a capture data file (.dat)"},
      {"file.export", {{"path", A::Text, true}, {"format", A::Text, false}}, "Exports: csv, bin, vcd or sr"},
      {"decoder.add", {{"spec", A::Text, true}, {"builtin", A::Flag, false}}, "Adds a decoder to the waveform"},
      {"decoder.remove", {{"id", A::Count, true}}, "Removes a decoder (and those stacked on it)"},
      {"decoders", {}, "The decoders on the waveform"},
      {"annotations",
       {{"id", A::Count, false}, {"timeout", A::Seconds, false}},
       "A decoder's annotations (every decoder's without id), once decoding is done"},
      {"cursors.set", {{"cursor1", A::Count, false}, {"cursor2", A::Count, false}}, "Moves the cursors"},
      {"view.set", {{"start", A::Count, true}, {"end", A::Count, true}}, "Shows samples start..end-1"},
      {"screenshot",
       {{"path", A::Text, true}, {"window", A::Flag, false}},
       "Writes the plot (with window: the whole window) as a PNG image"},
  };
  return kCommands;
}

namespace {

const char* TypeName(RemoteArg t) {
  switch (t) {
    case RemoteArg::Count: return "a whole number >= 0";
    case RemoteArg::Seconds: return "a number of seconds >= 0";
    case RemoteArg::Text: return "a string";
    case RemoteArg::Flag: return "true or false";
  }
  return "";
}

bool OfType(const JsonValue& v, RemoteArg t) {
  switch (t) {
    // Int() is empty for a number written with a fraction or exponent, so 3 passes while 3.0 and
    // 3e0 are refused.
    case RemoteArg::Count: return v.Int() && *v.Int() >= 0;
    case RemoteArg::Seconds:
      // Number() is filled for whole numbers too, so 5 and 0.5 both pass.
      return v.Type() == JsonValue::Kind::Number && v.Number() >= 0 && std::isfinite(v.Number()) && v.Number() <= 1e9;
    case RemoteArg::Text: return v.Type() == JsonValue::Kind::String && v.String().find('\0') == std::string::npos;
    case RemoteArg::Flag: return v.Type() == JsonValue::Kind::Bool;
  }
  return false;
}

}  // namespace

std::optional<uint64_t> RemoteRequest::Count(const std::string& name) const {
  const auto it = Args.find(name);
  if (it == Args.end()) return std::nullopt;
  // Dereferences Int() untested, so name must be one the table lists as Count. OfType has refused
  // negative values, which keeps the cast exact.
  return uint64_t(*it->second.Int());
}

std::optional<double> RemoteRequest::Seconds(const std::string& name) const {
  const auto it = Args.find(name);
  if (it == Args.end()) return std::nullopt;
  return it->second.Number();
}

std::optional<std::string> RemoteRequest::Text(const std::string& name) const {
  const auto it = Args.find(name);
  if (it == Args.end()) return std::nullopt;
  return it->second.String();
}

bool RemoteRequest::Flag(const std::string& name) const {
  const auto it = Args.find(name);
  // An argument left out and one given as false look the same here.
  return it != Args.end() && it->second.Bool();
}

RemoteRequest ParseRemoteRequest(std::string_view line) {
  // Comes before the parse, so an overlong line costs no parsing. A line of exactly 65536 bytes
  // still passes.
  if (line.size() > kRemoteLineLimit)
    throw RemoteRequestError("request longer than " + std::to_string(kRemoteLineLimit) + " bytes", nullptr);
  JsonValue v;
  try {
    v = ParseJson(line);
  } catch (const JsonError& e) { throw RemoteRequestError(e.what(), nullptr); }
  if (v.Type() != JsonValue::Kind::Object) throw RemoteRequestError("a request is a JSON object", nullptr);
  RemoteRequest r;
  // Read before the other members are checked, so that their errors can carry it. An error about
  // the id itself goes out with null.
  if (const JsonValue* id = v.Find("id")) {
    // An id such as 1.5 has no Int() and is refused.
    if (!(id->IsNull() || id->Int() || id->Type() == JsonValue::Kind::String))
      throw RemoteRequestError("\"id\" is a whole number or a string", nullptr);
    r.Id = *id;
  }
  for (const auto& [key, value] : v.Members()) {
    if (key != "id" && key != "cmd" && key != "args") throw RemoteRequestError("unknown member \"" + key + "\"", r.Id);
  }
  const JsonValue* cmd = v.Find("cmd");
  if (cmd == nullptr || cmd->Type() != JsonValue::Kind::String) throw RemoteRequestError("\"cmd\" is missing", r.Id);
  const RemoteCommandSpec* spec = nullptr;
  for (const RemoteCommandSpec& c : RemoteCommands())
    if (cmd->String() == c.Name) spec = &c;
  if (spec == nullptr) throw RemoteRequestError("unknown command \"" + cmd->String() + "\"", r.Id);
  r.Cmd = spec->Name;
  // Without "args" the map stays empty, and the check for required arguments below still runs:
  // file.open then fails for "path".
  if (const JsonValue* args = v.Find("args")) {
    if (args->Type() != JsonValue::Kind::Object) throw RemoteRequestError("\"args\" is an object", r.Id);
    r.Args = args->Members();
  }
  // Refusing unknown names lets a misspelt optional argument show up instead of being ignored. An
  // explicit null is not the same as leaving an argument out: it fails the type check.
  for (const auto& [key, value] : r.Args) {
    const RemoteArgSpec* a = nullptr;
    for (const RemoteArgSpec& s : spec->Args)
      if (key == s.Name) a = &s;
    if (a == nullptr) throw RemoteRequestError(r.Cmd + ": unknown argument \"" + key + "\"", r.Id);
    if (!OfType(value, a->Type))
      throw RemoteRequestError(r.Cmd + ": \"" + key + "\" must be " + TypeName(a->Type), r.Id);
  }
  for (const RemoteArgSpec& s : spec->Args) {
    if (s.Required && r.Args.count(s.Name) == 0)
      throw RemoteRequestError(r.Cmd + ": \"" + s.Name + "\" is missing", r.Id);
  }
  return r;
}

// The writer escapes newlines inside strings, so the one added here is the only one and a reply
// stays on one line.
std::string RemoteReply(const JsonValue& id, JsonValue result) {
  return WriteJson(JsonValue::Object{{"id", id}, {"ok", true}, {"result", std::move(result)}}) + "\n";
}

// The object is written in key order, so the line reads {"error":"...","id":7,"ok":false}; readers
// must go by name, not position.
std::string RemoteFailure(const JsonValue& id, const std::string& error) {
  return WriteJson(JsonValue::Object{{"id", id}, {"ok", false}, {"error", error}}) + "\n";
}

}  // namespace zv
