// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Prints the annotations of a decoder run, one line each in time order, as
// the decoder pane draws them: first sample, last sample, row id, class id
// and the longest text, tab-separated; or one JSON object per line:
// "start" (first sample), "end" (the sample after the last, as sigrok
// counts), "last", "row", "class", "text" (the longest) and "texts" (every
// text, longest first).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "decoders/annotations.h"
#include "decoders/query.h"

namespace zv::cli {

enum class AnnotationFormat { Tabs, Json };

// Tabs, newlines and other control characters of a text become spaces in
// the tab-separated form; JSON escapes them.
// With kept, only the annotations it marks (row by row, see SelectedBy).
void PrintAnnotations(const AnnotationRun& run, AnnotationFormat format, std::ostream& out,
                      const std::vector<std::vector<bool>>* kept = nullptr);

// --find QUERY: the query (nothing when not given), and the annotations of
// a run its matches select. A query that does not read or a time range
// without a time base is a UsageError naming the character.
struct FindOption {
  std::optional<Query> Q;
  SampleRate Rate;
  static FindOption Of(const std::optional<std::string>& text, const SampleRate& rate);
  std::vector<std::vector<bool>> Kept(const AnnotationRun& run) const;
};
// The option's help line and the language's summary for a command's --help.
extern const char* const kFindHelp;
extern const char* const kFindDescription;

}  // namespace zv::cli
