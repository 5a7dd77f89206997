// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: the remote control's request reader on any line. A request
// is either refused with RemoteRequestError or comes out checked: a known
// command whose arguments are all its own and of their types; a reply to
// it is JSON the reader reads back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "remote/remote_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  try {
    const zv::RemoteRequest r = zv::ParseRemoteRequest(line);
    const zv::RemoteCommandSpec* spec = nullptr;
    for (const zv::RemoteCommandSpec& c : zv::RemoteCommands())
      if (r.Cmd == c.Name) spec = &c;
    if (spec == nullptr) std::abort();
    for (const auto& [key, value] : r.Args) {
      bool known = false;
      for (const zv::RemoteArgSpec& a : spec->Args) known = known || key == a.Name;
      if (!known) std::abort();
    }
    for (const auto& [key, value] : r.Args) {
      (void)r.Count(key);
      (void)r.Text(key);
    }
    std::string reply = zv::RemoteReply(r.Id, zv::JsonValue(r.Args));
    reply.pop_back();  // the newline
    zv::ParseJson(reply);
  } catch (const zv::RemoteRequestError&) {}
  return 0;
}
