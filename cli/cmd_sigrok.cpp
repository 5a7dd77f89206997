// decoders [--json] and decode pd FILE -P SPEC: sigrok's protocol decoders
// (libsigrokdecode) on the command line.
#include "cli/cli.h"
#include "model/errors.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "cli/load.h"
#include "cli/sigrok_print.h"
#include "decoders/sigrok/engine.h"
#endif

namespace zv::cli {

#ifndef ZORVANE_HAS_SIGROKDECODE

Command DecodersCommand() {
  Command c;
  c.Name = "decoders";
  c.Summary = "sigrok's protocol decoders (not in this build)";
  c.Description = "This zorvane-cli was built without sigrok's protocol decoders (-DZORVANE_SIGROKDECODE=OFF).";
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
  if (!cat.Error.empty()) throw FileError(cat.Error);
  for (const sigrok::DecoderInfo& d : cat.Decoders) io.Out << (p.Has("json") ? DecoderJson(d) : DecoderText(d));
  return 0;
}

int DecodePd(const Parsed& p, Io& io) {
  if (!p.Has("protocol-decoders")) throw UsageError("Missing -P SPEC (e.g. -P uart:rx=1:baudrate=115200)");
  if (p.Has("json") && p.Has("csv")) throw UsageError("--json and --csv exclude each other");
  const LoadedCapture lc = LoadCapture(p.Positionals[0], ReadPeriodOption(p), io.Err);
  const CaptureState& st = *lc.St;
  const FindOption find =
      FindOption::Of(p.Has("find") ? std::optional<std::string>(p.Value("find", "")) : std::nullopt, lc.Rate());
  // Only the stack's decoders are loaded, as sigrok-cli does: loading all of
  // them would take most of the run.
  sigrok::Engine& engine = sigrok::Engine::Shared(sigrok::Engine::Load::AsNeeded);
  sigrok::Catalogue cat;
  sigrok::RunRequest req;
  std::vector<Shown> shown;
  try {
    const std::vector<sigrok::SpecDecoder> spec = sigrok::ParseStackSpec(p.Value("protocol-decoders", ""));
    std::vector<std::string> ids;
    ids.reserve(spec.size());
    for (const sigrok::SpecDecoder& d : spec) ids.push_back(d.Id);
    cat = engine.Decoders(ids);
    if (!cat.Error.empty()) throw FileError(cat.Error);
    // Channel names as the file gives them ("MAX3232E DIN1"), else as the label column shows them.
    const std::vector<std::string> names(lc.FullNames.begin(), lc.FullNames.end());
    const std::vector<std::string> shortNames(st.Channels.ChnName.begin(), st.Channels.ChnName.end());
    req.Stack = sigrok::ResolveStackSpec(cat, spec, names, shortNames);
    const std::vector<sigrok::CheckedSetup> checked = sigrok::CheckStack(cat, req.Stack);
    const auto it = p.All.find("annotations");
    shown = ShownAnnotations(checked, it == p.All.end() ? std::vector<std::string>() : it->second);
  } catch (const sigrok::SetupError& e) { throw UsageError(e.what()); }
  // The capture's own words, no copy.
  req.Samples = std::shared_ptr<const std::vector<uint16_t> >(st.Cap, &st.Cap->SampleBuf);
  req.SampleCount = st.LastSample() + 1;
  req.SampleRateHz = lc.Rate().RoundedHz();  // sigrok's samplerate is whole Hz (0: external clock)
  const sigrok::RunResult r = engine.Start(std::move(req)).get();
  if (r.State != sigrok::RunResult::Status::Done) throw FileError(r.Error);
  const PrintFormat format = p.Has("json") ? PrintFormat::Json : p.Has("csv") ? PrintFormat::Csv : PrintFormat::Tabs;
  PrintRun(cat, r, shown, format, io.Out, &find);
  return 0;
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
  c.Positional = {"FILE"};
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
      "Exit status 2 for a bad SPEC, 1 when the file cannot be read or a decoder fails.";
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
