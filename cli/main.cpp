// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli: see cli/cli.h.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/cli.h"
#include "model/file_io.h"

int main(int argc, char** argv) {
  zv::IgnoreWriteSignals();
  std::ios::sync_with_stdio(false);
  zv::cli::Io io{std::cout, std::cerr, isatty(2) == 1};
  const int rc = zv::cli::CliMain(std::vector<std::string>(argv + 1, argv + argc), io);
  errno = 0;
  std::cout.flush();
  if (!std::cout.good()) {
    // A full disk or a closed pipe: say so, or the run looks like a success.
    const int err = errno;
    std::cerr << "Error: cannot write the output: " << (err != 0 ? std::strerror(err) : "write error") << "\n";
    return 1;
  }
  return rc;
}
