// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/srd/srd_log.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zv::sigrok::srd {

namespace {

// A decoder's own threads log too, while the worker waits in the library.
std::mutex g_mutex;
// Null while no LogCapture lives, which makes OnLog drop its message. g_mutex guards both the
// pointer and the vector behind it. There is one slot, so two captures must not overlap.
std::vector<std::string>* g_errors = nullptr;

int OnLog(void*, int level, const char* format, va_list args) {
  // Larger levels are less severe, so this keeps SRD_LOG_ERR and drops warnings and chatter.
  if (level > SRD_LOG_ERR) return SRD_OK;
  // Formatting uses up a va_list, so the measuring pass takes a copy and leaves args for the real
  // one.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? size_t(n) : 0, '\0');
  // The size passed includes the terminator, which lands on the string's own closing null byte.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_errors) g_errors->push_back(std::move(text));
  return SRD_OK;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

void InstallLog() {
  srd_log_callback_set(OnLog, nullptr);
  srd_log_loglevel_set(SRD_LOG_ERR);
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_errors = new std::vector<std::string>();
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  delete g_errors;
  g_errors = nullptr;
}

std::vector<std::string> LogCapture::Errors() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_errors ? *g_errors : std::vector<std::string>();
}

// Reads only the newest message and keeps its last non-blank line, trimmed: "Traceback\n
// ...\nValueError: bad\n" gives ": ValueError: bad". A message of blank lines gives "".
std::string LogCapture::Detail() const {
  const std::vector<std::string> errors = Errors();
  if (errors.empty()) return "";
  // A traceback ends in "SomeError: what"; other messages are one line.
  const std::string& last = errors.back();
  std::string line;
  size_t pos = 0;
  while (pos <= last.size()) {
    size_t eol = last.find('\n', pos);
    if (eol == std::string::npos) eol = last.size();
    const std::string l = Trim(last.substr(pos, eol - pos));
    if (!l.empty()) line = l;
    pos = eol + 1;
  }
  return line.empty() ? "" : ": " + line;
}

}  // namespace zv::sigrok::srd
