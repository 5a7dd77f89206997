// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// zorvane-cli: the capture, file and decoder routines of the program on the
// command line. Exit status 0 on success, 1 for a data or device failure, 2
// for bad arguments; a failure writes one line on stderr and no file.
#include <string>
#include <vector>

#include "cli/args.h"
#include "files/session_file.h"
#include "model/sample_rate.h"

namespace zv::cli {

// args: the words after the program name.
int CliMain(const std::vector<std::string>& args, Io& io);

// The commands, as their files define them.
Command InfoCommand();
std::vector<Command> DecodeCommands();
std::vector<Command> ExportCommands();
// An export written to path atomically: format csv, bin, vcd or sr
// (UsageError for another).
void ExportFile(const LoadedCapture& lc, const std::string& format, const std::string& path);
Command GlitchCommand();
Command CaptureCommand();
// remote COMMAND [KEY=VALUE...]: the window started with --remote.
Command RemoteCommand();
// diff A B: where two captures differ (exit 0 identical, 1 different, 2 trouble).
Command DiffCommand();
// sigrok's decoders: 'decoders' (in every build) and 'decode pd' (only when
// built with libsigrokdecode).
Command DecodersCommand();
std::vector<Command> SigrokDecodeCommands();

// The decoders, markers and note of a session file, after 'info' (text, or
// JSON keys continuing its object).
void PrintSessionInfo(const SessionState& s, const LoadedCapture& lc, bool json, std::ostream& o);
std::vector<Command> SessionCommands();
// --period (no time base when not given); UsageError for a bad text.
SampleRate ReadPeriodOption(const Parsed& p);

// The option every reading command has.
inline Option PeriodOption() {
  return {"period", "PERIOD",
          "Sample period for a .bin file, or in place of the file's own (20ns, 1us, 62.5ns, 16MHz, ...)"};
}

}  // namespace zv::cli
