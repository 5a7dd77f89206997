#include "usblink/messages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "zorvane.h"

namespace zorvane {
namespace {
std::mutex g_mutex;
USBMessageHandler g_handler = nullptr;
void* g_context = nullptr;
}  // namespace

void ShowMessage(const std::string& text) {
  USBMessageHandler handler;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_handler;
    context = g_context;
  }
  if (handler) {
    handler(text.c_str(), context);
  } else {
    std::fprintf(stderr, "Zorvane: %s\n", text.c_str());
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
  std::lock_guard<std::mutex> lock(zorvane::g_mutex);
  zorvane::g_handler = handler;
  zorvane::g_context = context;
}
