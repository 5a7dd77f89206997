// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/load.h"

#include "files/interchange.h"
#include "files/session_file.h"

namespace zv::cli {

LoadedCapture LoadCapture(const std::string& path, const SampleRate& period, std::ostream& notes, bool noRate) {
  LoadOptions options;
  options.Rate = period;
  options.NoRate = noRate;
  LoadedCapture lc;
  // A session's capture with its own channel table and exact period.
  if (IsSessionFileName(path) && !period.HasTimeBase()) return LoadSessionFile(path).Capture;
  try {
    lc = zv::LoadCapture(path, options);
  } catch (const NoSamplePeriod& e) { throw FileError(std::string(e.what()) + " (give one with --period)"); }
  for (const Said& n : lc.Notes) notes << path << ": " << n.En << "\n";
  return lc;
}

}  // namespace zv::cli
