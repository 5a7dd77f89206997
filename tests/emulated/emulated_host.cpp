// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a program against one emulated analyser: the test bed lives in this
// process, the program (a child, with libumockdev-preload inherited) uses
// the libusb backend on it. Exit status: the program's.
//   umockdev-wrapper emulated_host PROGRAM [ARGS...]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "simulator/sim_bus.h"
#include "tests/emulated/emulated_analyser.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: umockdev-wrapper %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  auto& bus = zorvane::sim::Bus::Instance();
  bus.Reset();
  bus.SetInstantCompletion(true);
  zorvane::emulated::EmulatedBus emulated;  // sets UMOCKDEV_DIR for the child
  emulated.PlugBusAnalysers();
  setenv("ZORVANE_KIT", "usb", 1);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    std::perror("exec");
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
