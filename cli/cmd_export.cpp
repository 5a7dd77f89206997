// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// export csv|bin|vcd|sr FILE OUT
#include <iostream>

#include "cli/cli.h"
#include "cli/load.h"
#include "files/export.h"
#include "files/history_file.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv::cli {

namespace {

SampleRate PeriodArg(const Parsed& p) {
  if (!p.Has("period")) return {};
  try {
    return ParsePeriodText(p.Value("period", ""));
  } catch (const std::exception& e) { throw UsageError(std::string(e.what()) + " for --period"); }
}

Command Export(const std::string& format, const std::string& summary, const std::string& description,
               const std::function<std::string(const LoadedCapture&)>& encode) {
  Command c;
  c.Name = "export " + format;
  c.Positional = {"FILE", "OUT"};
  c.Summary = summary;
  c.Description = description + "\nOUT '-' writes to standard output.";
  c.Options = {PeriodOption(), {"segment", "K", "Of a capture history (.zvs): its K-th capture [the first]"}};
  c.Run = [encode](const Parsed& p, Io& io) {
    const std::string& in = p.Positionals[0];
    const std::string& out = p.Positionals[1];
    if (out != "-" && IsSameFile(in, out)) throw UsageError("OUT is the input file: " + out);
    if (p.Has("segment") && !IsSessionFileName(in)) throw UsageError("--segment needs a session file (.zvs)");
    const LoadedCapture lc = p.Has("segment")
                                 ? SegmentCapture(LoadHistoryFile(in), size_t(IntOption(p, "segment", 1, 1, 1 << 30)))
                                 : LoadCapture(in, PeriodArg(p), io.Err);
    const std::string bytes = encode(lc);
    if (out == "-") {
      io.Out.write(bytes.data(), std::streamsize(bytes.size()));
    } else {
      WriteFileAtomically(out, bytes);
    }
    return 0;
  };
  return c;
}

}  // namespace

SampleRate ReadPeriodOption(const Parsed& p) { return PeriodArg(p); }

namespace {

// The CSV time column: the period box's entry, or for a capture of another
// tool at a period the box has not ("125ns", "62.5ns") its own.
CsvTimeBase TimeBaseOf(const LoadedCapture& lc) {
  if (FindSamplePeriod(lc.PeriodText) != nullptr) return CsvTimeBaseOf(lc.PeriodText);
  return CsvTimeBaseOf(lc.Rate());
}

}  // namespace

std::vector<Command> ExportCommands() {
  std::vector<Command> v;
  v.push_back(Export("csv", "The window's CSV export (\"CSV格式\")",
                     "Writes the CSV table of the window's export: Time, one column per shown channel\n"
                     "and per bus, a line for sample 0 and for every change (code page 936, CRLF).",
                     [](const LoadedCapture& lc) { return EncodeCsv(*lc.St, TimeBaseOf(lc)); }));
  v.push_back(Export("bin", "The window's BIN export (\"BIN格式\"): raw sample words",
                     "Writes the sample words 0..depth, 16-bit little-endian, no header\n"
                     "(sigrok-cli -I binary:numchannels=16 reads it).",
                     [](const LoadedCapture& lc) {
                       const std::vector<uint8_t> b = EncodeBin(*lc.St);
                       return std::string(b.begin(), b.end());
                     }));
  v.push_back(Export("vcd", "Value Change Dump for GTKWave, PulseView, sigrok-cli",
                     "Writes a Value Change Dump: one wire per channel shown as a row of its own,\n"
                     "named as in the label column (01.Channel), one vector per bus, and the\n"
                     "$timescale of the sample period.",
                     [](const LoadedCapture& lc) { return WriteVcd(*lc.St, lc.Rate()); }));
  v.push_back(Export("sr", "sigrok session file for PulseView and sigrok-cli",
                     "Writes a sigrok session file (zip: version, metadata, logic-1-1) with 16\n"
                     "channels named as in the label column, unit size 2 and the samplerate of\n"
                     "the sample period (none for an external clock).",
                     [](const LoadedCapture& lc) {
                       const std::vector<uint8_t> b = WriteSigrokSession(*lc.St, lc.Rate());
                       return std::string(b.begin(), b.end());
                     }));
  return v;
}

}  // namespace zv::cli
