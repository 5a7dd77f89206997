// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What zorvane-cli prints of sigrok's decoders: the catalogue entries and a
// run's annotations (those -A chose), as text, CSV or JSON lines.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/annotation_print.h"
#include "decoders/sigrok/engine.h"

namespace zv::cli {

// The classes printed of the stack's decoder at the same index (empty: none).
struct Shown {
  std::set<int> Classes;
};

// -A values ("spi", "spi=mosi-data:miso-data", "uart,modbus") against the
// checked stack; none given: every class of the top decoder. Throws
// sigrok::SetupError for a decoder not in the stack or an unknown row/class.
std::vector<Shown> ShownAnnotations(const std::vector<sigrok::CheckedSetup>& stack,
                                    const std::vector<std::string>& values);

// The classes of each level that shown prints, as a run request keeps them
// (RunRequest::KeepClasses): the rest are dropped as the decoders give them.
std::vector<std::vector<bool>> KeptClasses(const std::vector<sigrok::CheckedSetup>& stack,
                                           const std::vector<Shown>& shown);

// The shown annotations of r, a decoder after the other (stack order), as
// --annotations prints them (tabs or JSON) or as CSV rows of the same columns;
// with a query (--find), those of its matches in each decoder's run.
enum class PrintFormat { Tabs, Csv, Json };
// r is a run made AsRuns with the KeepClasses of shown.
void PrintRun(const sigrok::RunResult& r, const std::vector<Shown>& shown, PrintFormat f, std::ostream& out,
              const FindOption* find = nullptr);

std::string DecoderText(const sigrok::DecoderInfo& d);
std::string DecoderJson(const sigrok::DecoderInfo& d);

}  // namespace zv::cli
