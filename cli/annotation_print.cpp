// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/annotation_print.h"

#include "cli/args.h"
#include "cli/json.h"

#include <string>

namespace zv::cli {

namespace {

// Prints decoder annotations as tab-separated lines or JSON objects, and builds the --find filter
// that narrows them. FindOption::Of parses and checks the query, Kept turns its matches in one run
// into a table of flags, and PrintAnnotations skips what that table leaves unmarked. Kept
// dereferences Q, so it may be called only when a query was given.
std::string Plain(std::string_view t) {
  std::string s(t);
  // The cast keeps UTF-8 intact: where char is signed, a byte such as 0xE6 is negative and would
  // count as below 0x20.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return s;
}

}  // namespace

const char* const kFindHelp = "only the annotations of the matches of QUERY (see below)";
const char* const kFindDescription =
    "--find QUERY prints the annotations of the matches of QUERY: a byte sequence across\n"
    "the byte annotations of a row (0x50 0x00 0x10, \"AT+\"), row:ID, class:ID,\n"
    "decoder:ID, text~\"ACK\" (contains), text:\"ACK\" (equals), t>1.5ms, sample>=1000\n"
    "(< <= > >= =), joined by &&, || and !, with parentheses; any other word finds\n"
    "annotations whose text contains it.";

FindOption FindOption::Of(const std::optional<std::string>& text, const SampleRate& rate) {
  FindOption f;
  f.Rate = rate;
  if (!text) return f;
  try {
    f.Q = Query::ParseSearch(*text);
    // Checked here so that a time condition the rate cannot serve is reported as a usage error,
    // before a run is searched.
    f.Q->CheckTimeBase(rate);
  } catch (const QueryError& e) { throw UsageError(std::string("--find: ") + e.what()); }
  return f;
}

std::vector<std::vector<bool>> FindOption::Kept(const AnnotationRun& run) const {
  const AnnotationRun* runs[] = {&run};
  return SelectedBy(FindMatches(*Q, runs, Rate), run, 0);
}

void PrintAnnotations(const AnnotationRun& run, AnnotationFormat format, std::ostream& out,
                      const std::vector<std::vector<bool>>* kept) {
  // The flags are looked up by row and index within the row, not by time order, so kept has to
  // come from this same run.
  for (const AnnotationKey& k : InTimeOrder(run)) {
    if (kept && !(*kept)[k.Row][k.Index]) continue;
    const AnnotationRef a = run.At(k.Row, k.Index);
    const std::string& row = run.Row(a.Row).Id;
    const std::string& cls = run.Class(a.Class).Id;
    const std::string_view text = run.LongestText(a.Texts);
    if (format == AnnotationFormat::Tabs) {
      out << a.First << '\t' << a.Last << '\t' << Plain(row) << '\t' << Plain(cls) << '\t' << Plain(text) << '\n';
    } else {
      // "end" counts as sigrok does (the sample after the last one).
      out << "{\"start\":" << a.First << ",\"end\":" << a.Last + 1 << ",\"last\":" << a.Last
          << ",\"row\":" << JsonString(row) << ",\"class\":" << JsonString(cls) << ",\"text\":" << JsonString(text)
          << ",\"texts\":[";
      // The comma goes before each text but the first, so a single text gets none.
      for (size_t t = 0; t < run.TextCount(a.Texts); ++t) out << (t ? "," : "") << JsonString(run.Text(a.Texts, t));
      out << "]}\n";
    }
  }
}

}  // namespace zv::cli
