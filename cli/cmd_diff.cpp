// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// diff A B [--align trigger|start|OFFSET] [--tolerance K] [--json]: where two
// captures differ, exit status as cmp's: 0 identical, 1 different, 2 trouble.
#include <bit>
#include <charconv>
#include <new>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/load.h"
#include "model/capture_diff.h"

namespace zv::cli {

namespace {

// Compares two captures and reports the stretches where they differ, as text or JSON. Diff reads
// the alignment and tolerance first, loads both files with the same period option, rejects unequal
// rates and passes the pair to DiffCaptures. PrintText and PrintJson render the same result, both
// using ChannelList for the channel masks. Samples are numbered as in A throughout, and the exit
// status follows from the result's Identical().
DiffOptions ReadDiffOptions(const Parsed& p) {
  DiffOptions o;
  const std::string align = p.Value("align", "start");
  if (align == "trigger") {
    o.Align = DiffAlign::Trigger;
  } else if (align != "start") {
    const char* end = align.data() + align.size();
    // from_chars does not accept a leading plus sign, so one is stepped over: "+100" is parsed
    // from "100". Checking that parsing stopped at the end rejects input such as "100k", and ec
    // catches both non-numbers and overflow.
    const auto [at, ec] = std::from_chars(align.data() + (align[0] == '+' ? 1 : 0), end, o.Offset);
    if (align.empty() || ec != std::errc() || at != end)
      throw UsageError("Bad --align '" + align + "' (trigger, start or a sample offset)");
    // Reached only after the number has parsed completely; a bad value throws before the mode
    // changes.
    o.Align = DiffAlign::Offset;
  }
  if (p.Has("tolerance")) {
    const std::string t = p.Value("tolerance", "");
    const char* end = t.data() + t.size();
    // No plus sign is skipped here, unlike for the offset, so "+3" is an error while "3" is
    // accepted.
    const auto [at, ec] = std::from_chars(t.data(), end, o.Tolerance);
    if (t.empty() || ec != std::errc() || at != end)
      throw UsageError("Bad --tolerance '" + t + "' (samples, 0 or more)");
  }
  return o;
}

// Bit 0 is channel 1: mask 0x0005 with separator "," gives "1,3". An empty mask gives an empty
// string, and the separator never leads or trails.
std::string ChannelList(uint16_t channels, const char* sep) {
  std::string t;
  for (int i = 0; i < 16; ++i)
    if ((channels >> i) & 1) t += (t.empty() ? "" : sep) + std::to_string(i + 1);
  return t;
}

void PrintText(const CaptureDiff& d, const Capture& a, const Capture& b, std::ostream& o) {
  // This line appears only when the comparison did not cover both captures whole. OverlapEnd is
  // exclusive, so first 100 and end 200 print as "100..199"; the test for a non-empty overlap also
  // keeps the subtraction from being used on an empty one.
  if (!d.Whole) {
    o << "A has " << a.Length() << " samples, B " << b.Length() << " at offset " << d.Offset << ": ";
    if (d.OverlapEnd > d.OverlapFirst)
      o << "samples " << d.OverlapFirst << ".." << d.OverlapEnd - 1 << " of A compared\n";
    else o << "no sample in common\n";
  }
  if (d.Spans.empty()) {
    // "Identical" is reserved for a whole comparison. A partial overlap without differences gets
    // the weaker wording, because samples outside it were not compared.
    o << (d.Whole ? "Identical: " : "No difference in ") << (d.OverlapEnd - d.OverlapFirst) << " samples\n";
    return;
  }
  for (const DiffSpan& s : d.Spans) {
    o << "sample " << s.First;
    // A capture without a time base has no times to show, so only the sample number is printed.
    if (a.Rate.HasTimeBase()) o << " (" << a.Rate.TimeText(int64_t(s.First)) << ")";
    o << ", " << s.Length << (s.Length == 1 ? " sample" : " samples") << ", channel"
      << (std::popcount(s.Channels) > 1 ? "s " : " ") << ChannelList(s.Channels, ",") << "\n";
  }
  o << d.Spans.size() << (d.Spans.size() == 1 ? " difference\n" : " differences\n");
}

// compared_end is written as the exclusive end, while the text output shows the last compared
// sample: the range "100..199" there is 100 and 200 here.
void PrintJson(const CaptureDiff& d, const Capture& a, const Capture& b, std::ostream& o) {
  o << "{\n  \"identical\": " << (d.Identical() ? "true" : "false") << ",\n  \"samples_a\": " << a.Length()
    << ",\n  \"samples_b\": " << b.Length() << ",\n  \"offset\": " << d.Offset
    << ",\n  \"compared_first\": " << d.OverlapFirst << ",\n  \"compared_end\": " << d.OverlapEnd
    << ",\n  \"differences\": [";
  for (size_t i = 0; i < d.Spans.size(); ++i) {
    const DiffSpan& s = d.Spans[i];
    // The comma goes before every entry but the first, so none trails the last. ChannelList's
    // output sits between brackets and forms a JSON array of numbers.
    o << (i ? "," : "") << "\n    {\"first\": " << s.First << ", \"length\": " << s.Length << ", \"channels\": ["
      << ChannelList(s.Channels, ", ") << "]}";
  }
  // With no spans the bracket closes on the same line, giving "[]".
  o << (d.Spans.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

int Diff(const Parsed& p, Io& io) {
  // Stands outside the try block, so a bad --align or --tolerance reaches the caller as a
  // UsageError instead of being printed here.
  const DiffOptions options = ReadDiffOptions(p);
  try {
    const SampleRate period = ReadPeriodOption(p);
    const LoadedCapture la = LoadCapture(p.Positionals[0], period, io.Err, true);
    const LoadedCapture lb = LoadCapture(p.Positionals[1], period, io.Err, true);
    // References into la and lb, which must stay alive until the output is written.
    const Capture& a = *la.St->Cap;
    const Capture& b = *lb.St->Cap;
    // Spans are matched sample by sample, so equal sample distances must mean equal times in both
    // captures. Unequal rates count as trouble, not as a difference.
    if (!SameRate(a, b)) {
      const auto text = [](const Capture& c) { return c.Rate.HasTimeBase() ? c.Rate.Text() : "no time base"; };
      io.Err << "Error: the captures were taken at different rates (" << text(a) << ", " << text(b) << ")\n";
      return 2;
    }
    const CaptureDiff d = DiffCaptures(a, b, options);
    if (p.Has("json")) PrintJson(d, a, b, io.Out);
    else PrintText(d, a, b, io.Out);
    // Only a finished comparison returns 0 or 1; a caught exception falls through to the 2 at the
    // end.
    return d.Identical() ? 0 : 1;
  } catch (const std::bad_alloc&) { io.Err << "Error: out of memory\n"; } catch (const std::exception& e) {
    io.Err << "Error: " << e.what() << "\n";
  }
  return 2;
}

}  // namespace

Command DiffCommand() {
  Command c;
  c.Name = "diff";
  c.Positional = {"A", "B"};
  c.Summary = "Compare two captures of one rate: where and on which channels they differ";
  c.Description =
      "Lists the stretches where the samples of B differ from those of A, as samples of\n"
      "A: first sample, length and channels. B is placed against A on their first\n"
      "samples, their trigger samples, or with its sample 0 at A's sample OFFSET.\n"
      "--tolerance K takes an edge within K samples of the same edge of the other\n"
      "capture as that edge (a pulse in one capture only still differs).\n"
      "Exit status: 0 identical (every sample of both compared and equal), 1 they\n"
      "differ, 2 bad arguments, an unreadable file or captures of different rates.";
  c.Options = {{"align", "trigger|start|OFFSET", "How B is placed against A [start]"},
               {"tolerance", "K", "Samples of edge jitter taken as the same edge [0]"},
               {"json", "", "Machine-readable output (one JSON object)"},
               PeriodOption()};
  c.Run = Diff;
  return c;
}

}  // namespace zv::cli
