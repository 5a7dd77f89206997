// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// info FILE [--json]: what a capture holds besides its samples.
#include <cstdio>
#include <optional>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/load.h"
#include "files/history_file.h"
#include "files/session_file.h"
#include "model/errors.h"

namespace zv::cli {

namespace {

// Describes a capture's settings, channels, buses and trigger, as readable text or one JSON
// object. Info loads either a session file with its history or a plain capture, and from then on
// works on the same LoadedCapture for both. The small helpers turn fields into names and numbers
// for the two outputs. Session details and the segment list are added at the end when the file has
// them.
std::string Hex4(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

const char* KindName(CaptureKind k) {
  switch (k) {
    case CaptureKind::Dat: return "dat";
    case CaptureKind::Sigrok: return "sr";
    case CaptureKind::Vcd: return "vcd";
    case CaptureKind::Bin: return "bin";
  }
  // Reached only for a value outside the enumerators. Session files have no kind of their own
  // here; Info prints "zvs" for them itself.
  return "";
}

// Members of bus g (1-based), channel numbers ascending.
std::vector<int> Members(const CaptureState& st, int g) {
  // Membership is stored per channel, so the list is gathered by a scan: with ChnGrp 2 at indexes
  // 0 and 4, bus 2 gives 1 and 5.
  std::vector<int> m;
  for (int i = 0; i < kChannels; ++i) {
    if (st.Channels.ChnGrp[i] == g) m.push_back(i + 1);
  }
  return m;
}

// The period in ns as a JSON number: 20, 62.5, 83.3333333333333.
std::string PeriodNsNumber(const SampleRate& r) {
  // Whole periods are printed as integers, which keeps 20 from turning into a rounded fraction. A
  // capture without a time base takes this path too, so the JSON field stays a number.
  if (!r.HasTimeBase() || r.WholeNs()) return std::to_string(r.Ns());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", r.NsF());
  return buf;
}

// A channel's name as the file gives it (a session's names may be longer
// than the label column shows). The text output shows it through
// VisibleText: a file's escape sequences and stray bytes never reach the
// terminal as they are.
const std::string& FullName(const LoadedCapture& lc, int i) {
  // The result refers into lc, so lc must outlive it. An empty full name means the label column's
  // name is used.
  const std::string& full = lc.FullNames[size_t(i)];
  return full.empty() ? lc.St->Channels.ChnName[size_t(i)] : full;
}

int Info(const Parsed& p, Io& io) {
  const std::string& path = p.Positionals[0];
  std::optional<SessionState> session;
  std::vector<HistorySegment> segments;
  size_t shown = 0;
  LoadedCapture lc;
  // An explicit --period sends even a session file name through LoadCapture, in which case no
  // session or segment details are shown.
  if (IsSessionFileName(path) && !ReadPeriodOption(p).HasTimeBase()) {
    HistoryFile f = LoadHistoryFile(path);
    // The parts are moved out of f one by one; it is not used again except for fields that have
    // not been moved yet.
    lc = std::move(f.Session.Capture);
    session = std::move(f.Session.State);
    segments = std::move(f.Segments);
    shown = f.Shown;
  } else {
    lc = LoadCapture(path, ReadPeriodOption(p), io.Err);
  }
  const CaptureState& st = *lc.St;
  // AddrEnd is the index of the last sample, so 1023 means 1024 samples.
  const SamplePos samples = st.AddrEnd + 1;
  std::vector<int> buses;
  // Buses are numbered from 1 without gaps, and the first empty name ends the list: names "A",
  // "B", "" give buses 1 and 2.
  for (int g = 1; g <= kChannels && !st.Channels.GrpName[g - 1].empty(); ++g) buses.push_back(g);

  std::ostream& o = io.Out;
  if (p.Has("json")) {
    o << "{\n  \"format\": \"" << (session ? "zvs" : KindName(lc.Kind))
      << "\",\n  \"period\": " << JsonString(lc.PeriodText) << ",\n  \"period_ns\": " << PeriodNsNumber(lc.Rate())
      << ",\n  \"depth\": " << JsonString(lc.DepthText) << ",\n  \"samples\": " << samples
      << ",\n  \"trigger\": " << JsonString(lc.TrigText) << ",\n  \"trigger_sample\": " << st.TrigPst
      << ",\n  \"channels\": [\n";
    for (int i = 0; i < kChannels; ++i) {
      // Names go through JsonString here, which quotes them for JSON. The cast on the bus number
      // makes it print as a number even if the field is a character-sized type.
      o << "    {\"number\": " << i + 1 << ", \"name\": " << JsonString(FullName(lc, i))
        << ", \"shown\": " << (st.Channels.ChnValid[i] ? "true" : "false")
        << ", \"bus\": " << int(st.Channels.ChnGrp[i]) << "}" << (i + 1 < kChannels ? ",\n" : "\n");
    }
    o << "  ],\n  \"buses\": [";
    for (size_t b = 0; b < buses.size(); ++b) {
      o << (b ? ",\n" : "\n") << "    {\"number\": " << buses[b]
        << ", \"name\": " << JsonString(st.Channels.GrpName[buses[b] - 1]) << ", \"members\": [";
      const std::vector<int> m = Members(st, buses[b]);
      for (size_t k = 0; k < m.size(); ++k) o << (k ? ", " : "") << m[k];
      o << "]}";
    }
    // The object is left open without a trailing comma, so each optional part that follows has to
    // begin with its own.
    o << (buses.empty() ? "" : "\n  ") << "],\n  \"trigger_words\": {\"en\": " << st.Trigger.TrigEnMask
      << ", \"prev\": " << st.Trigger.TrigPrevMask << ", \"now\": " << st.Trigger.TrigNowMask << "}";
    if (session) PrintSessionInfo(*session, lc, true, o);
    // A single segment would only repeat the capture already described, so the list appears from
    // two on.
    if (segments.size() > 1) {
      o << ",\n  \"segments\": [";
      for (size_t k = 0; k < segments.size(); ++k) {
        const Capture& c = *segments[k].Cap;
        // Segment numbers are 1-based in the output while shown is a 0-based index, hence the
        // comparison with k itself.
        o << (k ? ",\n" : "\n") << "    {\"number\": " << k + 1 << ", \"time_ms\": " << segments[k].TakenMs
          << ", \"time\": " << JsonString(TimeOfDayText(segments[k].TakenMs)) << ", \"samples\": " << c.Length()
          << ", \"period_ns\": " << PeriodNsNumber(c.Rate) << ", \"trigger_sample\": " << c.TrigPst
          << ", \"shown\": " << (k == shown ? "true" : "false") << "}";
      }
      o << "\n  ]";
    }
    o << "\n}\n";
    return 0;
  }
  o << "Format: " << (session ? "zvs" : KindName(lc.Kind)) << "\n";
  o << "Sample period: " << lc.PeriodText << "\n";
  o << "Depth: " << lc.DepthText << "K (" << samples << " samples)\n";
  o << "Trigger position: " << lc.TrigText << "K (sample " << st.TrigPst << ")\n";
  o << "Channels:\n";
  for (int i = 0; i < kChannels; ++i) {
    char num[8];
    std::snprintf(num, sizeof num, "%02d", i + 1);
    o << "- " << num << ": " << VisibleText(FullName(lc, i)) << (st.Channels.ChnValid[i] ? ", shown" : ", hidden");
    // Bus 0 means the channel belongs to none, so the text omits it; the JSON output prints the 0.
    if (st.Channels.ChnGrp[i] != 0) o << ", bus " << int(st.Channels.ChnGrp[i]);
    o << "\n";
  }
  o << "Buses:" << (buses.empty() ? " none" : "") << "\n";
  for (int g : buses) {
    o << "- " << g << ": " << VisibleText(st.Channels.GrpName[g - 1]) << ":";
    for (int m : Members(st, g)) o << " " << m;
    o << "\n";
  }
  o << "Trigger words: En " << Hex4(st.Trigger.TrigEnMask) << ", Prev " << Hex4(st.Trigger.TrigPrevMask) << ", Now "
    << Hex4(st.Trigger.TrigNowMask) << "\n";
  // The same call as in the JSON branch, with the flag false for text.
  if (session) PrintSessionInfo(*session, lc, false, o);
  if (segments.size() > 1) {
    o << "Segments: " << segments.size() << " captures (shown: " << shown + 1 << ")\n";
    for (size_t k = 0; k < segments.size(); ++k) {
      const Capture& c = *segments[k].Cap;
      // A segment has its own rate, which need not match the others, so the time base is tested
      // for each one.
      o << "- " << k + 1 << ": " << TimeOfDayText(segments[k].TakenMs) << ", " << c.Length() << " samples at "
        << (c.Rate.HasTimeBase() ? c.Rate.Text() : std::string("the external clock")) << ", trigger sample "
        << c.TrigPst << "\n";
    }
  }
  return 0;
}

}  // namespace

Command InfoCommand() {
  Command c;
  c.Name = "info";
  c.Positional = {"FILE"};
  c.Summary = "Period, depth, trigger, channels, buses and trigger words of a capture";
  c.Description =
      "Shows what a capture holds besides its samples. FILE is a capture file (.dat),\n"
      "a sigrok session (.sr), a VCD file (.vcd), raw words (.bin, with --period) or a\n"
      "session file (.zvs: also its decoders, markers and the capture's note, and the\n"
      "segments of a capture history: each capture's time, samples, period and trigger).";
  c.Options = {{"json", "", "Machine-readable output (one JSON object)"}, PeriodOption()};
  c.Run = Info;
  return c;
}

}  // namespace zv::cli
