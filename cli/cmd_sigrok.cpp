// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decoders [--json] and decode pd FILE -P SPEC: sigrok's protocol decoders
// (libsigrokdecode) on the command line.
#include "cli/cli.h"
#include "model/errors.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include <algorithm>
#include <sstream>
#include <string_view>

#include "cli/json.h"
#include "cli/load.h"
#include "cli/sigrok_print.h"
#include "decoders/sigrok/engine.h"
#endif

namespace zv::cli {

#ifndef ZORVANE_HAS_SIGROKDECODE

// Provides the commands around sigrok's protocol decoders, in one of two forms chosen by
// ZORVANE_HAS_SIGROKDECODE. Without it, "decoders" still exists but only throws a FileError, and
// no "decode pd" command is offered. With it, Decoders prints the engine's catalogue, and DecodePd
// takes a SPEC through parsing, loading, resolving and checking before it runs the engine on the
// samples. PrintRun then prints the annotations chosen with -A.
Command DecodersCommand() {
  Command c;
  c.Name = "decoders";
  c.Summary = "sigrok's protocol decoders (not in this build)";
  c.Description = "This zorvane-cli was built without sigrok's protocol decoders (-DZORVANE_SIGROKDECODE=OFF).";
  // Declared here too, so that "decoders" takes the same option in both builds.
  c.Options = {{"json", "", "One JSON object per decoder"}};
  c.Run = [](const Parsed&, Io&) -> int {
    throw FileError("zorvane-cli was built without sigrok's protocol decoders (ZORVANE_SIGROKDECODE=OFF)");
  };
  return c;
}

std::vector<Command> SigrokDecodeCommands() { return {}; }

#else

namespace {

int Decoders(const Parsed& p, Io& io) {
  const sigrok::Catalogue& cat = sigrok::Engine::Shared().Decoders();
  // The catalogue reports a failed load in its Error text, which has to be checked before the list
  // is used.
  if (!cat.Error.empty()) throw FileError(cat.Error);
  // DecoderText and DecoderJson end their output with a newline themselves, so none is added.
  for (const sigrok::DecoderInfo& d : cat.Decoders) io.Out << (p.Has("json") ? DecoderJson(d) : DecoderText(d));
  return 0;
}

// Each line of text with prefix put before it: a batch's CSV rows get their
// file column. A JSON object's prefix goes inside its brace: its "file" field.
void PrefixLines(const std::string& text, const std::string& prefix, bool json, std::ostream& out) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t eol = std::min(text.find('\n', pos), text.size());
    std::string_view line = std::string_view(text).substr(pos, eol - pos);
    if (json && !line.empty() && line[0] == '{') {
      out << '{';
      line.remove_prefix(1);
    }
    out << prefix << line << '\n';
    pos = eol + 1;
  }
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

struct Batch {
  sigrok::Engine& Engine;
  const sigrok::Catalogue& Cat;
  const std::vector<sigrok::SpecDecoder>& Spec;
  PrintFormat Format;
  bool Several;  // more than one file: each file's annotations are named
};

void DecodeFile(const Parsed& p, const std::string& file, const Batch& b, Io& io) {
  // A file without a rate decodes with the decoders that need none, as
  // sigrok-cli does; the others say they need one.
  const LoadedCapture lc = LoadCapture(file, ReadPeriodOption(p), io.Err, true);
  const CaptureState& st = *lc.St;
  const FindOption find =
      FindOption::Of(p.Has("find") ? std::optional<std::string>(p.Value("find", "")) : std::nullopt, lc.Rate());
  sigrok::RunRequest req;
  std::vector<Shown> shown;
  try {
    // Channel names as the file gives them ("MAX3232E DIN1"), else as the label column shows them.
    const std::vector<std::string> names(lc.FullNames.begin(), lc.FullNames.end());
    const std::vector<std::string> shortNames(st.Channels.ChnName.begin(), st.Channels.ChnName.end());
    req.Stack = sigrok::ResolveStackSpec(b.Cat, b.Spec, names, shortNames);
    const std::vector<sigrok::CheckedSetup> checked = sigrok::CheckStack(b.Cat, req.Stack);
    const auto it = p.All.find("annotations");
    shown = ShownAnnotations(checked, it == p.All.end() ? std::vector<std::string>() : it->second);
    req.KeepClasses = KeptClasses(checked, shown);
    req.AsRuns = true;
  } catch (const sigrok::SetupError& e) { throw UsageError(e.what()); }
  // The capture's own words, no copy.
  req.Samples = std::shared_ptr<const SampleStore>(st.Cap, &st.Cap->Store);
  req.SampleCount = st.LastSample() + 1;
  req.SampleRateHz = lc.Rate().RoundedHz();  // sigrok's samplerate is whole Hz (0: external clock)
  const sigrok::RunResult r = b.Engine.Start(std::move(req)).get();
  if (r.State != sigrok::RunResult::Status::Done) {
    // A file that gives no rate, not a capture on the external clock.
    const size_t needs = r.Error.find(": needs the sample rate");
    if (needs != std::string::npos && !lc.Rate().HasTimeBase() && lc.Cap().Clock == CaptureClock::Internal) {
      throw FileError(r.Error.substr(0, needs) +
                      ": needs the sample rate, and the file gives none (give it with --period)");
    }
    throw FileError(r.Error);
  }
  if (!b.Several) {
    PrintRun(r, shown, b.Format, io.Out, &find);
    return;
  }
  if (b.Format == PrintFormat::Tabs) {
    io.Out << "==> " << file << " <==\n";
    PrintRun(r, shown, b.Format, io.Out, &find);
    return;
  }
  std::ostringstream text;
  PrintRun(r, shown, b.Format, text, &find);
  const bool json = b.Format == PrintFormat::Json;
  PrefixLines(text.str(), json ? "\"file\":" + JsonString(file) + "," : CsvField(file) + ",", json, io.Out);
}

int DecodePd(const Parsed& p, Io& io) {
  if (!p.Has("protocol-decoders")) throw UsageError("Missing -P SPEC (e.g. -P uart:rx=1:baudrate=115200)");
  if (p.Has("json") && p.Has("csv")) throw UsageError("--json and --csv exclude each other");
  // Only the stack's decoders are loaded, as sigrok-cli does: loading all of
  // them would take most of the run.
  sigrok::Engine& engine = sigrok::Engine::Shared(sigrok::Engine::Load::AsNeeded);
  std::vector<sigrok::SpecDecoder> spec;
  sigrok::Catalogue cat;
  try {
    spec = sigrok::ParseStackSpec(p.Value("protocol-decoders", ""));
    std::vector<std::string> ids;
    ids.reserve(spec.size());
    for (const sigrok::SpecDecoder& d : spec) ids.push_back(d.Id);
    cat = engine.Decoders(ids);
    if (!cat.Error.empty()) throw FileError(cat.Error);
    sigrok::ResolveStackSpec(cat, spec, {});  // the decoder ids, before any file is read
  } catch (const sigrok::SetupError& e) {
    const std::string what = e.what();
    // A channel name is checked against each file's names.
    if (what.find("no channel number 1..16 or channel name") == std::string::npos) throw UsageError(what);
  }
  const PrintFormat format = p.Has("json") ? PrintFormat::Json : p.Has("csv") ? PrintFormat::Csv : PrintFormat::Tabs;
  const Batch batch{engine, cat, spec, format, p.Positionals.size() > 1};
  if (!batch.Several) {
    DecodeFile(p, p.Positionals[0], batch, io);
    return 0;
  }
  // A batch goes on past a file that fails: the status is the worst.
  int status = 0;
  for (const std::string& file : p.Positionals) {
    try {
      DecodeFile(p, file, batch, io);
    } catch (const UsageError& e) {
      io.Err << "zorvane-cli: " << file << ": " << e.what() << "\n";
      status = 2;
    } catch (const std::exception& e) {
      io.Err << "Error: " << file << ": " << e.what() << "\n";
      status = std::max(status, 1);
    }
  }
  return status;
}

}  // namespace

Command DecodersCommand() {
  Command c;
  c.Name = "decoders";
  c.Summary = "sigrok's protocol decoders, with their channels and options";
  c.Description =
      "Lists the protocol decoders of libsigrokdecode that 'decode pd' runs: id, name,\n"
      "what they take and give (for stacking), channels and options with their defaults\n"
      "and allowed values.";
  c.Options = {{"json", "", "One JSON object per decoder and line"}};
  c.Run = Decoders;
  return c;
}

std::vector<Command> SigrokDecodeCommands() {
  Command c;
  c.Name = "decode pd";
  c.Positional = {"FILE..."};
  c.Summary = "A stack of sigrok's protocol decoders (see 'zorvane-cli decoders')";
  c.Description =
      "Runs libsigrokdecode's decoders over the capture and prints their annotations as\n"
      "--annotations does, one a line in time order: first sample, last sample, row, class\n"
      "and the longest of its texts (sigrok-cli prints the decoder's first), tab-separated\n"
      "(sigrok's end sample is the one after the last).\n"
      "SPEC is sigrok-cli's: decoder:key=value:...,stacked-decoder:..., e.g.\n"
      "  -P uart:rx=1:baudrate=115200        -P spi:cs=1:clk=2:mosi=3:miso=4,spiflash\n"
      "Channels are our numbers 1..16 or channel names (a name with spaces quoted as one\n"
      "argument). initial_pins=CH=STATE/... sets a channel's state before the first sample:\n"
      "0, 1 or 2 (as the first sample, the default), e.g. -P i2c:scl=1:sda=2:initial_pins=sda=1.\n"
      "-A DECODER[=CLASS:ROW...] chooses what is printed (classes or rows of a decoder, a\n"
      "class before a row of the same name, as sigrok-cli; repeat -A or separate by commas);\n"
      "without it the annotations of the top decoder of the stack.\n" +
      std::string(kFindDescription) +
      "\n"
      "Several files are decoded one after the other: the text output names each file in a\n"
      "line \"==> FILE <==\" before its annotations, --json gives every object a \"file\"\n"
      "field and --csv every row a first column with the file; a file that fails is reported\n"
      "and the others are decoded. A file without a sample rate is decoded by the decoders\n"
      "that need none; the others ask for --period.\n"
      "Exit status 2 for a bad SPEC, 1 when a file cannot be read or a decoder fails.";
  c.Options = {{"protocol-decoders", "SPEC", "The decoder stack", 'P'},
               {"annotations", "DECODER[=CLASS…]", "The decoders' classes or rows to print [the top decoder's]", 'A'},
               {"json", "",
                "One JSON object per annotation and line {\"start\",\"end\" (sigrok's: after the last sample),"
                "\"last\",\"row\",\"class\",\"text\" (the longest),\"texts\" (all, longest first)}"},
               {"csv", "", "first,last,row,class,text rows (the columns of the text output)"},
               {"find", "QUERY", std::string("Print ") + kFindHelp},
               PeriodOption()};
  c.Run = DecodePd;
  return {c};
}

#endif

}  // namespace zv::cli
