// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The annotations of an engine run in the annotation model the decoder pane,
// the decoded-data table and the command line share: a run per decoder of
// the stack, its display rows and classes from the catalogue.
#include <functional>
#include <memory>

#include "decoders/annotations.h"
#include "decoders/sigrok/engine.h"

namespace zv::sigrok {

// out's annotations (those keep(class) accepts; all without keep) as a
// finished run of d, its rows named "NAME: row". sigrok's end sample is the one after the annotation:
// the run's last sample is the one before it (the first for an empty one).
// Each annotation's texts are held longest first (in characters; equal
// lengths in the decoder's order).
std::shared_ptr<AnnotationRun> ToAnnotationRun(const DecoderInfo& d, const DecoderOutput& out,
                                               const std::function<bool(int)>& keep = {});

}  // namespace zv::sigrok
