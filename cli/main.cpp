// zorvane-cli: see cli/cli.h.
#include <unistd.h>

#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  zv::cli::Io io{std::cout, std::cerr, isatty(2) == 1};
  const int rc = zv::cli::CliMain(std::vector<std::string>(argv + 1, argv + argc), io);
  std::cout.flush();
  return std::cout.good() ? rc : 1;
}
