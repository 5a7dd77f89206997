// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The remote control's protocol (docs/remote.md): one JSON object a line
// each way. A request {"id": ..., "cmd": "capture.start", "args": {...}} is
// read and checked here against the table of commands, every argument's
// name and type, before anything runs; the reply carries the same id:
// {"id": ..., "ok": true, "result": ...} or {"id": ..., "ok": false,
// "error": "text"}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/json_value.h"

namespace zv {

// A request that cannot run: its text says why, in English. Id is the
// request's id when it could be read (null otherwise).
class RemoteRequestError : public std::runtime_error {
 public:
  RemoteRequestError(const std::string& text, JsonValue id) : std::runtime_error(text), Id(std::move(id)) {}
  JsonValue Id;
};

enum class RemoteArg { Count, Seconds, Text, Flag };

struct RemoteArgSpec {
  const char* Name;
  RemoteArg Type;
  bool Required;
};

struct RemoteCommandSpec {
  const char* Name;
  std::vector<RemoteArgSpec> Args;
  const char* Help;
};

// Every command with its arguments.
const std::vector<RemoteCommandSpec>& RemoteCommands();

struct RemoteRequest {
  JsonValue Id;  // null, a whole number or a string
  std::string Cmd;
  JsonValue::Object Args;  // checked: only the command's, of their types
  // An argument as its type gives it; nothing when not given.
  std::optional<uint64_t> Count(const std::string& name) const;
  std::optional<double> Seconds(const std::string& name) const;
  std::optional<std::string> Text(const std::string& name) const;
  bool Flag(const std::string& name) const;
};

// The longest request line read.
inline constexpr size_t kRemoteLineLimit = 64 * 1024;

// Reads and checks one request line (without its newline). Throws
// RemoteRequestError.
RemoteRequest ParseRemoteRequest(std::string_view line);

// Reply lines, newline included.
std::string RemoteReply(const JsonValue& id, JsonValue result);
std::string RemoteFailure(const JsonValue& id, const std::string& error);

}  // namespace zv
