// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The stop condition of continuous mode, checked over each new capture: a
// query over the decoders' annotations of it (the query language of
// decoders/query.h: "class:error", "0x90 && class:nack") or a condition on
// the samples (model/signal_condition.h: "pulse:12<500ns").
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "decoders/annotations.h"
#include "decoders/query.h"
#include "model/signal_condition.h"

namespace zv {

struct StopCondition {
  enum class Kind : uint8_t { None, Annotations, Signal };
  Kind What = Kind::None;
  std::string Text;
  std::optional<Query> Q;
  std::optional<SignalCondition> Signal;

  // Throws QueryError or std::invalid_argument for a text that does not read.
  static StopCondition Parse(Kind what, std::string_view text);
  bool Armed() const { return What != Kind::None; }
  bool NeedsDecoders() const { return What == Kind::Annotations; }
};

struct StopMatch {
  SamplePos First = 0;
  SamplePos Last = 0;
  std::string What;  // the annotation's text, or the condition
};

// Where the capture meets the condition first; runs: the decoders' runs of
// this capture (for an annotation query). Throws QueryError for a time
// range without a time base, std::invalid_argument for a signal condition's
// time without one.
std::optional<StopMatch> CheckStop(const StopCondition& c, const Capture& cap,
                                   std::span<const AnnotationRun* const> runs);

}  // namespace zv
