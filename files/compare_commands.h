// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 文件 → 比较…: the capture in memory compared with one read from a file, and
// the window's ways through the result: the next and previous difference,
// and the differences in the view's window for the plot's marks.
#include <array>
#include <memory>
#include <string>

#include "model/capture_diff.h"
#include "model/main_form.h"
#include "model/plot_model.h"

namespace zv {

struct Comparison {
  std::shared_ptr<const CaptureDiff> Diff;  // null: nothing compared
  std::string Path;                         // the compared file
  uint64_t Serial = 0;                      // the CaptureSerial it was compared at
  long Current = -1;                        // the difference last gone to
  SamplePos CentredAt = 0;                  // the view's centre it left
  // A result for the capture now in memory (a new capture ends it).
  bool Holds(const MainForm& f) const { return Diff && Serial == f.St.CaptureSerial; }
};

// Reads path (any capture file the window opens or imports; raw words at the
// capture's own period) and compares the capture in memory with it. Throws
// FileError for a file that cannot be read and for one of another rate.
Comparison CompareWithFile(const MainForm& f, const std::string& path, const DiffOptions& o);

// Centres the view on the next difference after the view's centre (or the
// previous one before it); a message when there is none.
void GotoDifference(MainForm& f, Comparison& c, bool next);
// Centres the view on difference i.
void GotoDifferenceAt(MainForm& f, Comparison& c, long i);

// What the comparison found, in a line: "相同" or "12 处差异", with the
// samples compared when not the whole of both.
std::string ComparisonSummary(const Comparison& c);

// The plot's shading of the differences in samples [first, end): over the
// rows (rows: each plot row's channels) whose channels differ, at most
// `most` stretches (those past it merged into the last).
void DifferenceSpans(const CaptureDiff& d, const std::array<uint16_t, kChannels>& rows, SamplePos first, SamplePos end,
                     size_t most, std::vector<PlotSpan>& out);

}  // namespace zv
