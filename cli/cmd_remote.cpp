// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// remote COMMAND [KEY=VALUE...]: one request to the window started with
// 'analyzer --remote', its result printed as JSON.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli.h"
#include "model/errors.h"
#include "remote/remote_request.h"
#include "remote/remote_socket.h"

namespace zv::cli {

namespace {

// A value as typed: true, false, a whole number, a number, else a string.
JsonValue ValueOf(const std::string& text) {
  // Exact spelling only: "True" or "TRUE" passes through the tests below and stays a string.
  if (text == "true") return true;
  if (text == "false") return false;
  // At most 18 digits get here, and 999999999999999999 fits an int64_t, so stoll cannot throw. A
  // sign is no digit: "-5" goes on to strtod and becomes the double -5.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 19)
    return JsonValue(int64_t(std::stoll(text)));
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  // strtod must have taken the whole text: "1e3" becomes 1000, "3V" stays a string. The digit test
  // keeps words strtod also reads, such as "inf" and "nan", as strings.
  if (!text.empty() && end && *end == 0 && text.find_first_of("0123456789") != std::string::npos) return d;
  return text;
}

// Writes all of text, then reads up to the first newline.
std::string Exchange(int fd, const std::string& text) {
  // write may take just part of the text, so sent moves on by what was taken; an interrupted call
  // took nothing and is repeated.
  for (size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError(std::string("remote: cannot send the request: ") + std::strerror(errno));
    sent += size_t(n);
  }
  std::string reply;
  char buf[4096];
  // The reply may arrive in several pieces, so the search runs again after each one. Bytes after
  // the newline are dropped.
  while (reply.find('\n') == std::string::npos) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // End of stream and a read error end alike: without a newline there is no complete reply to
    // return.
    if (n <= 0) throw FileError("remote: the window closed the connection");
    reply.append(buf, size_t(n));
  }
  return reply.substr(0, reply.find('\n'));
}

// Positionals[0] is the command's name and must be present; the arguments follow from index 1.
int Remote(const Parsed& p, Io& io) {
  JsonValue::Object args;
  for (size_t i = 1; i < p.Positionals.size(); ++i) {
    const std::string& a = p.Positionals[i];
    // The first '=' splits, so "a=b=c" is key "a" with value "b=c". "=x" has no key and is
    // refused.
    const size_t eq = a.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError("Argument '" + a + "' is no KEY=VALUE");
    // A key given twice keeps its last value.
    args[a.substr(0, eq)] = ValueOf(a.substr(eq + 1));
  }
  const std::string request =
      WriteJson(JsonValue::Object{{"id", 1}, {"cmd", p.Positionals[0]}, {"args", std::move(args)}});
  // The request is checked here first: a bad one needs no window.
  try {
    // The parsed result is dropped; what counts is whether it throws, which makes the mistake a
    // usage error.
    ParseRemoteRequest(request);
  } catch (const RemoteRequestError& e) { throw UsageError(e.what()); }
  int fd = -1;
  try {
    fd = ConnectRemote(p.Has("socket") ? p.Value("socket", "") : RemoteSocketPath());
  } catch (const RemoteSocketError& e) { throw FileError(e.what()); }
  std::string line;
  try {
    // The newline marks the end of the request, as it does for the reply.
    line = Exchange(fd, request + "\n");
  } catch (...) {
    ::close(fd);
    // The socket is closed on this path as on the normal one, then the error goes on unchanged.
    throw;
  }
  ::close(fd);
  JsonValue reply;
  try {
    reply = ParseJson(line);
  } catch (const JsonError& e) { throw FileError(std::string("remote: ") + e.what()); }
  const JsonValue* ok = reply.Find("ok");
  // "ok" decides how the rest is read, so a reply where it is absent or no boolean is an error and
  // not a refusal.
  if (ok == nullptr || ok->Type() != JsonValue::Kind::Bool) throw FileError("remote: a reply without \"ok\"");
  if (!ok->Bool()) {
    const JsonValue* error = reply.Find("error");
    throw FileError(error && error->Type() == JsonValue::Kind::String ? error->String() : "refused");
  }
  const JsonValue* result = reply.Find("result");
  io.Out << WriteJson(result ? *result : JsonValue()) << "\n";
  return 0;
}

// A required argument shows as " NAME=", an optional one as " [NAME=]"; the help text follows on
// its own indented line.
std::string CommandList() {
  std::string s;
  for (const RemoteCommandSpec& c : RemoteCommands()) {
    std::string head = c.Name;
    for (const RemoteArgSpec& a : c.Args)
      head += std::string(" ") + (a.Required ? "" : "[") + a.Name + "=" + (a.Required ? "" : "]");
    s += "  " + head + "\n      " + c.Help + "\n";
  }
  return s;
}

}  // namespace

Command RemoteCommand() {
  Command c;
  c.Name = "remote";
  c.Positional = {"COMMAND..."};
  c.Summary = "One request to the window started with 'analyzer --remote'";
  c.Description =
      "Sends COMMAND with its KEY=VALUE arguments to the running window (its socket in\n"
      "$XDG_RUNTIME_DIR/zorvane/, this user's only) and prints the result as one JSON line.\n"
      "Values true, false and numbers are sent as such, anything else as a string. A\n"
      "refusal prints the window's text and exits with status 1. See docs/remote.md.\n"
      "Commands:\n" +
      CommandList();
  c.Options = {{"socket", "PATH", "The window's socket [$XDG_RUNTIME_DIR/zorvane/analyzer.sock]"}};
  c.Run = Remote;
  return c;
}

}  // namespace zv::cli
