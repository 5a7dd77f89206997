// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// export csv|bin|vcd|sr FILE OUT
#include <iostream>

#include "cli/cli.h"
#include "cli/load.h"
#include "files/export.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/byte_out.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv::cli {

namespace {

// Converts a capture to another format, either into a named file or onto standard output. Export
// builds a command around a Writer, whose two functions produce the same format for the two
// destinations; ExportCommands supplies one pair per format. When run, the command checks the
// paths, loads the input with the optional period and calls one of the pair. The period parsing is
// shared with the other commands through ReadPeriodOption, where an absent option gives a default
// SampleRate and a bad one a UsageError.
SampleRate PeriodArg(const Parsed& p) {
  if (!p.Has("period")) return {};
  try {
    return ParsePeriodText(p.Value("period", ""));
  } catch (const std::exception& e) { throw UsageError(std::string(e.what()) + " for --period"); }
}

// A format's writer: into out as it is made (standard output), and into a
// file, atomically.
struct Writer {
  // Used when OUT is "-"; bytes go out as they are produced, so a failure halfway can leave
  // partial output behind.
  std::function<void(const LoadedCapture&, ByteOut& out)> Stream;
  std::function<void(const LoadedCapture&, const std::string& path)> File;
};

Command Export(const std::string& format, const std::string& summary, const std::string& description,
               const Writer& writer) {
  Command c;
  c.Name = "export " + format;
  c.Positional = {"FILE", "OUT"};
  c.Summary = summary;
  c.Description = description + "\nOUT '-' writes to standard output.";
  c.Options = {PeriodOption()};
  // The writer is captured by value because the parameter refers to a temporary of ExportCommands,
  // while the command is run after that has gone.
  c.Run = [writer](const Parsed& p, Io& io) {
    const std::string& in = p.Positionals[0];
    const std::string& out = p.Positionals[1];
    // Tested before loading, so an export never replaces its own source. "-" is exempt because it
    // names standard output, not a path.
    if (out != "-" && IsSameFile(in, out)) throw UsageError("OUT is the input file: " + out);
    const LoadedCapture lc = LoadCapture(in, PeriodArg(p), io.Err);
    if (out == "-") {
      // The sink refers to io and is used only within this call.
      ByteOut bytes([&io](const char* d, size_t n) { io.Out.write(d, std::streamsize(n)); });
      writer.Stream(lc, bytes);
      // Needed after the writer has finished, so that bytes still held in the ByteOut reach io.Out
      // before the command returns.
      bytes.Flush();
    } else {
      writer.File(lc, out);
    }
    return 0;
  };
  return c;
}

}  // namespace

// Gives other source files access to PeriodArg, which is local to this one.
SampleRate ReadPeriodOption(const Parsed& p) { return PeriodArg(p); }

namespace {

// The CSV time column: the period box's entry, or for a capture of another
// tool at a period the box has not ("125ns", "62.5ns") its own.
CsvTimeBase TimeBaseOf(const LoadedCapture& lc) {
  // The lookup decides which overload is used: a period text found in the table goes in as text,
  // anything else through the numeric rate. The order matters, because the table entry takes
  // precedence when both would do.
  if (FindSamplePeriod(lc.PeriodText) != nullptr) return CsvTimeBaseOf(lc.PeriodText);
  return CsvTimeBaseOf(lc.Rate());
}

}  // namespace

std::vector<Command> ExportCommands() {
  std::vector<Command> v;
  v.push_back(
      Export("csv", "The window's CSV export (\"CSV格式\")",
             "Writes the CSV table of the window's export: Time, one column per shown channel\n"
             "and per bus, a line for sample 0 and for every change (code page 936, CRLF).",
             {[](const LoadedCapture& lc, ByteOut& out) { WriteCsv(*lc.St, TimeBaseOf(lc), out); },
              [](const LoadedCapture& lc, const std::string& path) { WriteCsvFile(path, *lc.St, TimeBaseOf(lc)); }}));
  // The only format here whose writers take neither a time base nor a rate; the words carry no
  // timing, so reading them back needs --period.
  v.push_back(Export("bin", "The window's BIN export (\"BIN格式\"): raw sample words",
                     "Writes the sample words 0..depth, 16-bit little-endian, no header\n"
                     "(sigrok-cli -I binary:numchannels=16 reads it).",
                     {[](const LoadedCapture& lc, ByteOut& out) { WriteBin(*lc.St, out); },
                      [](const LoadedCapture& lc, const std::string& path) { WriteBinFile(path, *lc.St); }}));
  v.push_back(
      Export("vcd", "Value Change Dump for GTKWave, PulseView, sigrok-cli",
             "Writes a Value Change Dump: one wire per channel shown as a row of its own,\n"
             "named as in the label column (01.Channel), one vector per bus, and the\n"
             "$timescale of the sample period.",
             {[](const LoadedCapture& lc, ByteOut& out) { WriteVcd(*lc.St, lc.Rate(), out); },
              [](const LoadedCapture& lc, const std::string& path) { WriteVcdFile(path, *lc.St, lc.Rate()); }}));
  v.push_back(Export(
      "sr", "sigrok session file for PulseView and sigrok-cli",
      "Writes a sigrok session file (zip: version, metadata, logic-1-1) with 16\n"
      "channels named as in the label column, unit size 2 and the samplerate of\n"
      "the sample period (none for an external clock).",
      {[](const LoadedCapture& lc, ByteOut& out) {
         // An archive is finished by seeking back: made whole, then written.
         const std::vector<uint8_t> b = WriteSigrokSession(*lc.St, lc.Rate());
         // The vector must live until Put returns, as the view only points into it. The entire
         // archive is in memory at this point, unlike with the other formats.
         out.Put(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
       },
       [](const LoadedCapture& lc, const std::string& path) { WriteSigrokSessionFile(path, *lc.St, lc.Rate()); }}));
  return v;
}

}  // namespace zv::cli
