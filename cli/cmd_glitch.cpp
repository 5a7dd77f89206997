// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// glitch FILE [--filter OUT.dat]: the glitch check and the digital filter.
#include "cli/cli.h"
#include "cli/load.h"
#include "model/glitch.h"

namespace zv::cli {

namespace {

// Counts one-sample glitches and, with --filter, also saves a corrected capture. CheckGlitches
// works on the loaded state, and SaveCapture then writes that same object.
int Glitch(const Parsed& p, Io& io) {
  LoadedCapture lc = LoadCapture(p.Positionals[0], ReadPeriodOption(p), io.Err);
  const bool filter = p.Has("filter");
  const uint64_t n = CheckGlitches(*lc.St, filter);
  // Must follow CheckGlitches, which is told to filter before the state is saved. The count is
  // printed last, so a failed save that throws leaves no result line.
  if (filter) SaveCapture(lc, p.Value("filter", ""));
  io.Out << GlitchCountText(n) << "\n";
  return 0;
}

}  // namespace

Command GlitchCommand() {
  Command c;
  c.Name = "glitch";
  c.Positional = {"FILE"};
  c.Summary = "Count one-sample glitches (\"毛刺检测\"); filter them out (\"数字滤波\")";
  c.Description =
      "Counts the levels that last exactly one sample on each of the 16 channels over\n"
      "the whole capture, and prints the count as the window says it. --filter gives\n"
      "each glitch the level of the sample after it and saves the result.";
  c.Options = {{"filter", "OUT.dat", "Save the filtered capture as a capture file"}, PeriodOption()};
  c.Run = Glitch;
  return c;
}

}  // namespace zv::cli
