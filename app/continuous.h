// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Continuous mode around each capture read back: the capture joins the
// history and, with a folder chosen, is written there (a full disk stops
// capturing with a message, nothing written lost); with a stop condition
// the next capture starts only once the condition was checked over this
// one (a signal condition at once, a query over the annotations once the
// decoders' runs of it are in), and a match stops capturing with that
// capture shown and both cursors on the match.
#include <cstdint>
#include <optional>
#include <span>

#include "decoders/annotations.h"
#include "decoders/stop_condition.h"
#include "model/main_form.h"

namespace zv {

// The stop condition of the settings. Throws QueryError or
// std::invalid_argument for a text that does not read.
StopCondition StopConditionOf(const ContinuousModel& m);

// After a capture was read back: into the history (taken at nowMs); in
// continuous mode into the folder. False when capturing must stop (the
// disk is full or the write failed: its message is shown).
bool KeepCapture(MainForm& f, int64_t nowMs);

// In continuous mode after KeepCapture: checks what can be checked now or
// leaves the capture waiting for its decoders (Cont.AwaitingCheck), and
// starts the next capture when nothing stops it.
void ContinueCapturing(MainForm& f);

// The check of a waiting capture over the decoders' runs of it: a match
// stops, else the next capture starts (unless capturing was stopped
// meanwhile). Does nothing when no capture waits.
void CheckWaitingCapture(MainForm& f, std::span<const AnnotationRun* const> runs);

// Ends continuous mode on a match: the cursors on it, the view around it,
// the status panel says what matched.
void StopOnMatch(MainForm& f, const StopMatch& m);

// Shows history entry i (the dock, the tool bar's previous/next): the
// capture, its depth and trigger position; the decoders run on it again.
void ShowHistoryEntry(MainForm& f, size_t i);
void TbBtnPrevCaptureClick(MainForm& f);
void TbBtnNextCaptureClick(MainForm& f);

// "第3/32个采集 12:03:04.125，132 KB": what the status panel says of the capture shown.
std::string HistoryStatusText(const CaptureHistory& h);

}  // namespace zv
