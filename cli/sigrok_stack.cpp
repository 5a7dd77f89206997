// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "cli/sigrok_stack.h"

#include "cli/args.h"
#include "model/errors.h"

namespace zv::cli {

StackSpec PrepareStack(sigrok::Engine& engine, const std::string& text) {
  StackSpec s;
  try {
    s.Spec = sigrok::ParseStackSpec(text);
    std::vector<std::string> ids;
    ids.reserve(s.Spec.size());
    for (const sigrok::SpecDecoder& d : s.Spec) ids.push_back(d.Id);
    s.Cat = engine.Decoders(ids);
    if (!s.Cat.Error.empty()) throw FileError(s.Cat.Error);
    sigrok::ResolveStackSpec(s.Cat, s.Spec, {});  // the decoder ids, before any file is read
  } catch (const sigrok::SetupError& e) {
    const std::string what = e.what();
    // A channel name is checked against each file's names.
    if (what.find("no channel number 1..16 or channel name") == std::string::npos) throw UsageError(what);
  }
  return s;
}

StackResult RunStack(sigrok::Engine& engine, const StackSpec& s, const std::vector<std::string>& shownValues,
                     const LoadedCapture& lc) {
  const CaptureState& st = *lc.St;
  sigrok::RunRequest req;
  StackResult out;
  try {
    // Channel names as the file gives them ("MAX3232E DIN1"), else as the label column shows them.
    const std::vector<std::string> names(lc.FullNames.begin(), lc.FullNames.end());
    const std::vector<std::string> shortNames(st.Channels.ChnName.begin(), st.Channels.ChnName.end());
    req.Stack = sigrok::ResolveStackSpec(s.Cat, s.Spec, names, shortNames);
    const std::vector<sigrok::CheckedSetup> checked = sigrok::CheckStack(s.Cat, req.Stack);
    out.Classes = ShownAnnotations(checked, shownValues);
    req.KeepClasses = KeptClasses(checked, out.Classes);
    req.AsRuns = true;
  } catch (const sigrok::SetupError& e) { throw UsageError(e.what()); }
  // The capture's own words, no copy.
  req.Samples = std::shared_ptr<const SampleStore>(st.Cap, &st.Cap->Store);
  req.SampleCount = st.LastSample() + 1;
  req.SampleRateHz = lc.Rate().RoundedHz();  // sigrok's samplerate is whole Hz (0: external clock)
  out.Run = engine.Start(std::move(req)).get();
  if (out.Run.State != sigrok::RunResult::Status::Done) {
    // A file that gives no rate, not a capture on the external clock.
    const std::string& error = out.Run.Error;
    const size_t needs = error.find(": needs the sample rate");
    if (needs != std::string::npos && !lc.Rate().HasTimeBase() && lc.Cap().Clock == CaptureClock::Internal) {
      throw FileError(error.substr(0, needs) +
                      ": needs the sample rate, and the file gives none (give it with --period)");
    }
    throw FileError(error);
  }
  return out;
}

std::vector<std::shared_ptr<AnnotationRun>> ShownRuns(const StackResult& r) {
  // The runs hold the shown classes only (the request's KeepClasses).
  std::vector<std::shared_ptr<AnnotationRun>> runs;
  for (size_t level = 0; level < r.Run.Runs.size() && level < r.Classes.size(); ++level) {
    if (r.Run.Runs[level] && !r.Classes[level].Classes.empty()) runs.push_back(r.Run.Runs[level]);
  }
  return runs;
}

}  // namespace zv::cli
#endif
