// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The annotations of an engine run in the annotation model the decoder pane,
// the decoded-data table and the command line share: a run per decoder of
// the stack, its display rows and classes from the catalogue.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "decoders/annotations.h"
#include "decoders/sigrok/engine.h"

namespace zv::sigrok {

// out's annotations (those keep(class) accepts; all without keep) as a
// finished run of d, its rows named "NAME: row". sigrok's end sample is the one after the annotation:
// the run's last sample is the one before it (the first for an empty one).
// Each annotation's texts are held longest first (in characters; equal
// lengths in the decoder's order).
// A run of d made one annotation at a time, as ToAnnotationRun makes it.
class RunBuilder {
 public:
  explicit RunBuilder(const DecoderInfo& d);
  // One annotation of sigrok's (its end the sample after it; row: its
  // display row); texts are reordered, longest first. A class d has not is
  // left out.
  void Add(uint64_t start, uint64_t end, int cls, int row, std::vector<std::string_view>& texts);
  void Reserve(size_t row, size_t n) { run_->Reserve(row, n); }
  std::shared_ptr<AnnotationRun> Finish();

 private:
  std::shared_ptr<AnnotationRun> run_;
  size_t classes_;
};

std::shared_ptr<AnnotationRun> ToAnnotationRun(const DecoderInfo& d, const DecoderOutput& out,
                                               const std::function<bool(int)>& keep = {});

}  // namespace zv::sigrok
