// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs zorvane-cli's entry in-process and collects what it prints.
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace zv::test {

struct CliRun {
  // Stays -1 until CliMain has returned a status.
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // Holds references: both streams must outlive the call.
  cli::Io io{out, err, false};
  CliRun r;
  r.Status = cli::CliMain(args, io);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

inline std::string Fixture(const std::string& path) {
  return std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/" + path;
}

}  // namespace zv::test
