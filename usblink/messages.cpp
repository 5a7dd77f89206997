// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "usblink/messages.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "zorvane.h"

namespace zorvane {
namespace {

// The installed handler and the calls running in it. Replacing the handler
// waits until the calls of the old one have ended, so its context may be
// freed as soon as USBSetMessageHandler returns.
struct HandlerState {
  std::mutex mutex;
  std::condition_variable idle;
  USBMessageHandler handler = nullptr;
  void* context = nullptr;
  int running = 0;  // handler calls under way, on any thread
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

// Handler calls under way on this thread (a handler that replaces the
// handler cannot wait for itself).
thread_local int t_inHandler = 0;

}  // namespace

void ShowMessage(const std::string& text) {
  HandlerState& s = State();
  USBMessageHandler handler;
  void* context;
  {
    std::lock_guard lock(s.mutex);
    handler = s.handler;
    context = s.context;
    if (handler) ++s.running;
  }
  if (!handler) {
    std::fprintf(stderr, "Zorvane: %s\n", text.c_str());
    return;
  }
  struct Done {
    HandlerState& s;
    ~Done() {
      --t_inHandler;
      std::lock_guard lock(s.mutex);
      if (--s.running == 0) s.idle.notify_all();
    }
  } done{s};
  ++t_inHandler;
  try {
    handler(text.c_str(), context);
  } catch (...) {
    // The handler could not show it; the text is not lost.
    std::fprintf(stderr, "Zorvane: %s (the message handler failed)\n", text.c_str());
  }
}

std::string Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

}  // namespace zorvane

extern "C" ZORVANE_API void USBSetMessageHandler(USBMessageHandler handler, void* context) {
  auto& s = zorvane::State();
  std::unique_lock lock(s.mutex);
  s.handler = handler;
  s.context = context;
  // Calls that started before the swap may still run in the old handler.
  s.idle.wait(lock, [&] { return s.running <= zorvane::t_inHandler; });
}
