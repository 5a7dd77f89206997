// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Start-up applies default.dsf from the user's configuration folder: every
// suite runs with a configuration folder of its own (removed at exit), so no
// test reads or writes the user's settings.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zv::test {

class OwnConfigHome {
 public:
  OwnConfigHome() {
    char dir[] = "/tmp/zorvane-config-XXXXXX";
    if (::mkdtemp(dir)) {
      path_ = dir;
      ::setenv("XDG_CONFIG_HOME", dir, 1);
    }
  }
  ~OwnConfigHome() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  OwnConfigHome(const OwnConfigHome&) = delete;
  OwnConfigHome& operator=(const OwnConfigHome&) = delete;

 private:
  std::string path_;
};

}  // namespace zv::test
