// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/stop_condition.h"

namespace zv {

// Turns a condition's text into a parsed query or signal condition, then tests a capture against
// the one that is set. A match carries a sample range and a label: the condition's own text for a
// signal, the annotation's longest text for a query. With neither set, the check finds nothing.
StopCondition StopCondition::Parse(Kind what, std::string_view text) {
  StopCondition c;
  c.What = what;
  c.Text = std::string(text);
  if (what == Kind::Annotations) c.Q = Query::Parse(text);
  else if (what == Kind::Signal) c.Signal = ParseSignalCondition(text);
  return c;
}

std::optional<StopMatch> CheckStop(const StopCondition& c, const Capture& cap,
                                   std::span<const AnnotationRun* const> runs) {
  if (c.What == StopCondition::Kind::Signal && c.Signal) {
    const std::optional<SignalMatch> m = FindSignalMatch(cap, *c.Signal);
    if (!m) return std::nullopt;
    return StopMatch{m->First, m->Last, c.Text};
  }
  if (c.What != StopCondition::Kind::Annotations || !c.Q) return std::nullopt;
  const std::vector<QueryMatch> matches = FindMatches(*c.Q, runs, cap.Rate);
  if (matches.empty()) return std::nullopt;
  const QueryMatch& m = matches.front();
  // Run is an index into the list FindMatches searched, so it must be looked up in this same runs.
  const AnnotationRun& r = *runs[m.Run];
  const AnnotationRef first = r.At(m.Row, m.First);
  return StopMatch{first.First, r.LastSample(m.Row, m.Last), std::string(r.LongestText(first.Texts))};
}

}  // namespace zv
