// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A stack of sigrok's decoders by sigrok-cli's -P syntax over a capture in
// memory: what 'decode pd' prints and the Python module's decode() returns.
#ifdef ZORVANE_HAS_SIGROKDECODE
#include <memory>
#include <string>
#include <vector>

#include "cli/sigrok_print.h"
#include "decoders/annotations.h"
#include "files/capture_loader.h"

namespace zv::cli {

// The stack of a -P text and the catalogue entries of its decoders (only
// those are loaded). Throws UsageError for a text that does not read or an
// unknown decoder, FileError when the library cannot start.
struct StackSpec {
  std::vector<sigrok::SpecDecoder> Spec;
  sigrok::Catalogue Cat;
};
StackSpec PrepareStack(sigrok::Engine& engine, const std::string& text);

// The stack run over lc's samples; shownValues are -A's (none: every class
// of the top decoder). Throws UsageError for a setup the catalogue refuses
// (a channel name the file has not, a bad option), FileError when a decoder
// fails.
struct StackResult {
  sigrok::RunResult Run;
  std::vector<Shown> Classes;  // what is shown of each decoder
};
StackResult RunStack(sigrok::Engine& engine, const StackSpec& s, const std::vector<std::string>& shownValues,
                     const LoadedCapture& lc);

// The shown annotations of r as one finished run per decoder of the stack
// that has any shown (stack order).
std::vector<std::shared_ptr<AnnotationRun>> ShownRuns(const StackResult& r);

}  // namespace zv::cli
#endif
