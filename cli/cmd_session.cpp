// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decode session FILE.zvs: the annotations of a session's decoders; and what
// 'info' adds for a session (its decoders, markers and the capture's note).
#include <cstdio>

#include "cli/annotation_print.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "decoders/annotation_sources.h"
#include "decoders/decoder_choice.h"
#include "model/errors.h"
#ifdef ZORVANE_HAS_SIGROKDECODE
#include "cli/sigrok_print.h"
#include "decoders/sigrok/engine.h"
#endif

namespace zv::cli {

namespace {

// "builtin i2c 1 2" -> "I2C (...)", a stack -> its top decoder's title; the
// line itself when no decoder takes it.
std::string SetupTitle(const std::string& line) {
  // The title is for display, so a setup that cannot be parsed is no error here: the exception is
  // dropped and the saved line is shown. DecodeSession parses the same line itself and does fail
  // on it.
  try {
    const DecoderChoice c = ParseChoice(line);
    if (c.Builtin) return DecoderTitle(*c.Builtin);
    if (!c.Stack.empty()) return StackTitle(c.Stack, c.Stack.size() - 1);
  } catch (const std::exception&) {}
  return line;
}

std::string ColorText(TColor c) {
  // '#', six hex digits and the final null fill the eight bytes exactly.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Red(c), Green(c), Blue(c));
  return buf;
}

// Without a time base the text is empty: the JSON output then carries an empty "time", the plain
// output leaves out the brackets.
std::string TimeOf(const LoadedCapture& lc, SamplePos pos) {
  return lc.Rate().HasTimeBase() ? lc.Rate().CountedTime(int64_t(pos)) : "";
}

// Pairs joined by blanks: (0,1) and (2,3) give "0:1 2:3", no pairs an empty string.
std::string HiddenText(const SessionDecoder& d) {
  std::string s;
  for (const auto& [k, r] : d.HiddenRows) s += (s.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(r);
  return s;
}

// Each marker and note of the plain output takes one line, so line breaks and tabs become blanks,
// one for one. The JSON output keeps them, escaped by JsonString.
std::string OneLineNote(const std::string& note) {
  std::string s = note;
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

}  // namespace

// The JSON branch continues an object the caller has begun: it starts with a comma, so a field
// must stand before it, and it leaves the closing brace to the caller.
void PrintSessionInfo(const SessionState& s, const LoadedCapture& lc, bool json, std::ostream& o) {
  if (json) {
    o << ",\n  \"note\": " << JsonString(s.CaptureNote) << ",\n  \"decoders\": [";
    for (size_t i = 0; i < s.Decoders.size(); ++i) {
      const SessionDecoder& d = s.Decoders[i];
      // The separator goes before each element but the first, so no comma is left at the end.
      o << (i ? ",\n" : "\n") << "    {\"setup\": " << JsonString(d.Setup)
        << ", \"title\": " << JsonString(SetupTitle(d.Setup)) << ", \"hidden_rows\": " << JsonString(HiddenText(d))
        << "}";
    }
    // An empty list closes on the same line, as "[]".
    o << (s.Decoders.empty() ? "" : "\n  ") << "],\n  \"markers\": [";
    for (size_t i = 0; i < s.Markers.size(); ++i) {
      const Marker& m = s.Markers[i];
      // The colour is written without JsonString because ColorText yields nothing but '#' and hex
      // digits.
      o << (i ? ",\n" : "\n") << "    {\"name\": " << JsonString(m.Name) << ", \"sample\": " << m.Pos
        << ", \"time\": " << JsonString(TimeOf(lc, m.Pos)) << ", \"color\": \"" << ColorText(m.Color)
        << "\", \"note\": " << JsonString(m.Note) << "}";
    }
    o << (s.Markers.empty() ? "" : "\n  ") << "]";
    return;
  }
  o << "Note: " << (s.CaptureNote.empty() ? "none" : OneLineNote(s.CaptureNote)) << "\n";
  o << "Decoders:" << (s.Decoders.empty() ? " none" : "") << "\n";
  for (size_t i = 0; i < s.Decoders.size(); ++i) {
    const SessionDecoder& d = s.Decoders[i];
    // Numbered from 1, the same N that --decoder of 'decode session' takes.
    o << "- " << i + 1 << ": " << SetupTitle(d.Setup) << " [" << d.Setup << "]";
    if (!d.HiddenRows.empty()) o << ", hidden rows " << HiddenText(d);
    o << "\n";
  }
  o << "Markers:" << (s.Markers.empty() ? " none" : "") << "\n";
  for (const Marker& m : s.Markers) {
    o << "- " << m.Name << ": sample " << m.Pos;
    if (lc.Rate().HasTimeBase()) o << " (" << TimeOf(lc, m.Pos) << ")";
    o << ", " << ColorText(m.Color);
    if (!m.Note.empty()) o << ": " << OneLineNote(m.Note);
    o << "\n";
  }
}

namespace {

#ifdef ZORVANE_HAS_SIGROKDECODE
// Runs one saved stack: its decoders are loaded, the setup is checked against them, the run is
// awaited and the result printed. Each step needs the one before it.
void PrintStack(const DecoderChoice& c, const LoadedCapture& lc, PrintFormat format, std::ostream& out) {
  const CaptureState& st = *lc.St;
  sigrok::Engine& engine = sigrok::Engine::Shared(sigrok::Engine::Load::AsNeeded);
  std::vector<std::string> ids;
  sigrok::RunRequest req;
  for (const StackedDecoder& d : c.Stack) {
    ids.push_back(d.Id);
    req.Stack.push_back({d.Id, d.Channels, d.Options});
  }
  // The catalogue covers the stack's own ids, and CheckStack needs it, so a load error has to stop
  // the work here.
  const sigrok::Catalogue cat = engine.Decoders(ids);
  if (!cat.Error.empty()) throw FileError(cat.Error);
  std::vector<Shown> shown;
  try {
    const std::vector<sigrok::CheckedSetup> checked = sigrok::CheckStack(cat, req.Stack);
    // With no selection given, ShownAnnotations picks the classes of the stack's top decoder.
    shown = ShownAnnotations(checked, {});
    // The engine drops the other classes during the run. PrintRun does not filter by class again,
    // so this must be built from the same shown list it is given.
    req.KeepClasses = KeptClasses(checked, shown);
    req.AsRuns = true;
  } catch (const sigrok::SetupError& e) { throw FileError(std::string("the session's decoder: ") + e.what()); }
  // This pointer shares ownership of the capture but points at its Store: the samples are not
  // copied and stay alive as long as the request holds them.
  req.Samples = std::shared_ptr<const SampleStore>(st.Cap, &st.Cap->Store);
  // LastSample is an index, so a capture ending at sample 1023 has 1024 samples.
  req.SampleCount = st.LastSample() + 1;
  req.SampleRateHz = lc.Rate().RoundedHz();
  // get() waits for the run to end. The request is moved away and must not be used afterwards;
  // shown was kept apart for the printing.
  const sigrok::RunResult r = engine.Start(std::move(req)).get();
  if (r.State != sigrok::RunResult::Status::Done) throw FileError(r.Error);
  PrintRun(r, shown, format, out);
}
#endif

int DecodeSession(const Parsed& p, Io& io) {
  const std::string& path = p.Positionals[0];
  // The name is checked before anything is read, so another kind of file is reported as wrong
  // usage.
  if (!IsSessionFileName(path)) throw UsageError("'decode session' reads a session file (.zvs): " + path);
  const SessionFile f = LoadSessionFile(path);
  const LoadedCapture& lc = f.Capture;
  const bool json = p.Has("json");
  const CaptureState& st = *lc.St;
  // 0 means every decoder; it is free for this because the numbers start at 1.
  size_t only = 0;
  if (p.Has("decoder")) {
    const std::string v = p.Value("decoder", "");
    // The order matters: stoul would throw on an empty or non-numeric text, and the six-digit
    // limit keeps it in range. With three decoders "3" and "03" pass, "0" and "4" do not.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 6 || std::stoul(v) == 0 ||
        std::stoul(v) > f.State.Decoders.size())
      throw UsageError("Invalid value '" + v + "' for --decoder (1.." + std::to_string(f.State.Decoders.size()) + ")");
    only = std::stoul(v);
  }
  if (f.State.Decoders.empty()) throw FileError("the session holds no decoders: " + path);
  for (size_t i = 0; i < f.State.Decoders.size(); ++i) {
    if (only != 0 && i + 1 != only) continue;
    const std::string& line = f.State.Decoders[i].Setup;
    DecoderChoice c;
    // Each setup is parsed when its turn comes, so a bad one ends the command after the decoders
    // before it have been printed; with --decoder N the others are not looked at.
    try {
      c = ParseChoice(line);
    } catch (const std::exception&) {
      throw FileError("the session's decoder " + std::to_string(i + 1) + " is no setup of this program: " + line);
    }
    // The heading tells the decoders' lines apart; with --decoder there is one decoder and no
    // heading.
    if (only == 0) {
      if (json) io.Out << "{\"decoder\":" << i + 1 << ",\"title\":" << JsonString(SetupTitle(line)) << "}\n";
      else io.Out << "# " << i + 1 << ": " << SetupTitle(line) << "\n";
    }
    if (c.Builtin) {
      // A decoder that measures time cannot work on bare sample numbers, so this is tested before
      // the run.
      if (NeedsTimeBase(*c.Builtin) && !lc.Rate().HasTimeBase())
        throw FileError("the capture was sampled on the external clock: " + SetupTitle(line) +
                        " needs a sample period");
      const auto run = RunDecoder(*c.Builtin, DecodeSamples::Of(st.Cap, st.LastSample()), lc.Rate());
      PrintAnnotations(*run, json ? AnnotationFormat::Json : AnnotationFormat::Tabs, io.Out);
      // Built-in decoders end here; what follows is for sigrok stacks.
      continue;
    }
#ifdef ZORVANE_HAS_SIGROKDECODE
    PrintStack(c, lc, json ? PrintFormat::Json : PrintFormat::Tabs, io.Out);
#else
    // A session's built-in decoders still work in such a build; the first stack reached stops the
    // command.
    throw FileError("zorvane-cli was built without sigrok's protocol decoders: " + SetupTitle(line));
#endif
  }
  return 0;
}

}  // namespace

std::vector<Command> SessionCommands() {
  Command c;
  c.Name = "decode session";
  c.Positional = {"FILE"};
  c.Summary = "The annotations of the decoders saved in a session file (.zvs)";
  c.Description =
      "Runs every decoder a session file holds (文件 → 保存会话…) over its capture and prints\n"
      "their annotations as 'decode pd' and --annotations do: first sample, last sample, row,\n"
      "class and the longest text, tab-separated, one a line in time order; a sigrok stack\n"
      "prints its top decoder's. Each decoder's lines follow a line '# N: TITLE' (with\n"
      "--json a line {\"decoder\":N,\"title\":...}); --decoder N prints decoder N alone.";
  // "json" has an empty value name: it is a plain switch, read with Has alone.
  c.Options = {{"decoder", "N", "Only the session's decoder N (1 = the first, as 'info' lists them)"},
               {"json", "", "One JSON object per annotation and line {\"start\",\"end\",\"row\",\"class\",\"text\"}"}};
  c.Run = DecodeSession;
  return {c};
}

}  // namespace zv::cli
