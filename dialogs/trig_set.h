// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The trigger settings dialog "触发设置" as a plain model: per channel the
// name label, "EN." and one of four radio buttons (or none), and the
// dialog's working copy of the three trigger words. The capture state's
// words change only on OK, and only when at most one channel uses an edge.
// Bit i of each word is channel i+1:
//   "EN." unticked  En 0, Prev 0, Now 0
//   high level      En 1, Prev 1, Now 1
//   low level       En 1, Prev 0, Now 0
//   rising edge     En 1, Prev 0, Now 1
//   falling edge    En 1, Prev 1, Now 0
// Prev is the level required at the sample before the trigger point, Now
// the level at it. The words go out with the next start command.
#include <array>
#include <cstdint>
#include <string>

#include "model/capture_state.h"
#include "model/main_form.h"

namespace zv {

inline constexpr const char* kTextTwoEdges = "不能设置两个或以上通道为沿触发";

enum class TrigLevel : int8_t { None = -1, High, Low, Rising, Falling };

struct TrigRow {
  std::string Label = "Channel";      // Label1..16: the channel's name
  bool En = false;                    // ChbEn
  TrigLevel Radio = TrigLevel::High;  // the selected radio button, None when cleared
};

struct TrigWords {
  uint16_t En = 0;
  uint16_t Prev = 0;
  uint16_t Now = 0;
  bool operator==(const TrigWords&) const = default;
};

struct TrigSetModel {
  std::array<TrigRow, kChannels> Rows;
  TrigWords Working;  // TrigSetEnMask, TrigSetPrevMask, TrigSetNowMask
};

// The words of one channel's row (bit 0 only).
TrigWords EncodeTrigRow(bool en, TrigLevel level);

// Each showing: the capture state's words become the working words, ReLoad.
void FormActivate(TrigSetModel& m, const CaptureState& st);
// Shows the working words in the rows; labels from ChnName.
void ReLoad(TrigSetModel& m, const ChannelTable& t);
// Rebuilds the working words from the rows (in full, whatever the result);
// true when at most one channel uses an edge.
bool ParaActive(TrigSetModel& m);
// The words as the dialog's OK judges them (shown in the rows, then read
// back): true when at most one channel uses an edge.
bool AtMostOneEdge(const TrigWords& w);
// OK: true when the words were taken (the caller closes the dialog); false
// after the two-edge message, with the capture state unchanged.
bool BtnOKClick(TrigSetModel& m, MainForm& f);

// "保存" writes the rows' words (two edges allowed); "打开" reads and checks
// the whole file, then shows it; the capture state changes only on OK.
void MenuSaveClick(TrigSetModel& m, MainForm& f);
void MenuOpenClick(TrigSetModel& m, MainForm& f);

FileDialogRequest TrigFileDialogRequest();

}  // namespace zv
