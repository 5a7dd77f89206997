// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// libsigrokdecode's log, caught: while a LogCapture lives, the library's
// error messages (a decoder's Python traceback among them) are kept for the
// message of the failing call; other messages are dropped.
#include <string>
#include <vector>

namespace zv::sigrok::srd {

// Points the library's log at us; once, before srd_init.
void InstallLog();

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // The error messages logged since construction, in order.
  std::vector<std::string> Errors() const;
  // ": " and the most telling line of them (a Python exception's last line),
  // or "" when nothing was logged.
  std::string Detail() const;
};

}  // namespace zv::sigrok::srd
