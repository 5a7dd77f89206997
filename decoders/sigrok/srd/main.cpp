// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-decode: sigrok's protocol decoders in a process of their own, for
// the window and zorvane-cli (their engine starts it with its socket on
// fd 3). A decoder that aborts or loops takes only this process down.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "decoders/sigrok/srd/serve.h"
#include "model/version.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::printf("zorvane-decode %s\n", zv::kZorvaneVersion);
    return 0;
  }
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "Usage:\n  zorvane-decode\n\n"
        "Runs sigrok's protocol decoders (libsigrokdecode) for the analyzer and zorvane-cli,\n"
        "which start it beside themselves and talk to it over a socket on its fd 3. A decoder\n"
        "that aborts or loops ends only this process; the program that started it starts another.\n");
    return 0;
  }
  struct stat st {};
  if (::fstat(3, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    std::fputs("zorvane-decode runs sigrok's decoders for the analyzer and zorvane-cli, which start it.\n", stderr);
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::signal(SIGPIPE, SIG_IGN);
  // What a decoder prints goes to the engine's standard error, never into
  // its socket or its standard output.
  ::dup2(2, 1);
  const int status = zv::sigrok::srd::Serve(3);
  std::fflush(stderr);
  _exit(status);
}
