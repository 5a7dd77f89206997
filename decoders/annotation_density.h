// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoders' annotations over a whole capture in a number of columns: how
// many touch each column, and whether an error is among them. It reads the
// runs' per-column summaries, so a million annotations cost what ten do.
#include <cstdint>
#include <vector>

#include "decoders/annotations.h"

namespace zv {

// count, error: one entry per column over samples 0 .. length - 1 (hidden
// rows left out). A column is an error when a row showing only error classes
// touches it, or when one of the few annotations that touch it is an error.
void AnnotationDensity(const AnnotationStore& store, SamplePos length, int columns, std::vector<uint32_t>& count,
                       std::vector<uint8_t>& error);

}  // namespace zv
