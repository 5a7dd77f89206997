// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/trig_set.h"

#include "dialogs/trig_file.h"

namespace zv {

// Moves trigger settings between the dialog's rows and the three words, with the model's working
// words as the stage in between. FormActivate and MenuOpenClick fill those words and ReLoad
// spreads them over the rows. In the other direction ParaActive rebuilds them from the rows, after
// which BtnOKClick hands them to the capture state or MenuSaveClick to a file.
TrigWords EncodeTrigRow(bool en, TrigLevel level) {
  if (!en) return {};
  switch (level) {
    case TrigLevel::High: return {1, 1, 1};
    case TrigLevel::Rising: return {1, 0, 1};
    case TrigLevel::Falling: return {1, 1, 0};
    case TrigLevel::Low:
    case TrigLevel::None: break;  // no radio button: the channel asks for low level
  }
  return {1, 0, 0};
}

void FormActivate(TrigSetModel& m, const CaptureState& st) {
  m.Working = TrigWords{st.Trigger.TrigEnMask, st.Trigger.TrigPrevMask, st.Trigger.TrigNowMask};
  ReLoad(m, st.Channels);
}

void ReLoad(TrigSetModel& m, const ChannelTable& t) {
  for (int i = 0; i < kChannels; ++i) {
    TrigRow& r = m.Rows[i];
    // The Prev and Now bits of a channel whose En bit is clear are ignored. With En 0x0005, Prev
    // 0x0001 and Now 0x0005, channel 1 shows High, channel 3 Rising and the others None.
    const uint16_t b = uint16_t(1u << i);
    r.Label = t.ChnName[i];
    r.En = (m.Working.En & b) != 0;
    if (!r.En) {
      r.Radio = TrigLevel::None;
      continue;
    }
    const bool prev = (m.Working.Prev & b) != 0;
    const bool now = (m.Working.Now & b) != 0;
    r.Radio = prev && now ? TrigLevel::High : prev ? TrigLevel::Falling : now ? TrigLevel::Rising : TrigLevel::Low;
  }
}

bool ParaActive(TrigSetModel& m) {
  m.Working = {};
  bool edgeSeen = false;
  bool result = true;
  for (int i = 0; i < kChannels; ++i) {
    const TrigRow& r = m.Rows[i];
    if (!r.En) continue;
    if (r.Radio == TrigLevel::Rising || r.Radio == TrigLevel::Falling) {
      // A second edge only clears the result; the loop goes on, because MenuSaveClick stores the
      // words regardless. Rising on channel 1 with Falling on channel 3 gives En 5, Prev 4, Now 1
      // and false.
      if (edgeSeen) result = false;
      edgeSeen = true;
    }
    const TrigWords w = EncodeTrigRow(true, r.Radio);
    m.Working.En = uint16_t(m.Working.En | w.En << i);
    m.Working.Prev = uint16_t(m.Working.Prev | w.Prev << i);
    m.Working.Now = uint16_t(m.Working.Now | w.Now << i);
  }
  return result;
}

bool AtMostOneEdge(const TrigWords& w) {
  TrigSetModel m;
  m.Working = w;
  // Going through the rows drops bits of channels that are not enabled, so they can't count as
  // edges.
  ReLoad(m, ChannelTable{});
  return ParaActive(m);
}

bool BtnOKClick(TrigSetModel& m, MainForm& f) {
  if (!ParaActive(m)) {
    f.ShowMessage(kTextTwoEdges);
    return false;
  }
  f.St.Trigger = TriggerWords{m.Working.En, m.Working.Prev, m.Working.Now};
  return true;
}

FileDialogRequest TrigFileDialogRequest() { return FileDialogRequest{"触发设置文件(*.tst)", "tst", "", ""}; }

void MenuSaveClick(TrigSetModel& m, MainForm& f) {
  ParaActive(m);  // a file may hold more than one edge channel
  if (!f.Prompt) return;
  const auto path = f.Prompt->SaveFile(TrigFileDialogRequest());
  if (!path) return;
  WriteTrigFile(*path, m.Working);
}

void MenuOpenClick(TrigSetModel& m, MainForm& f) {
  if (!f.Prompt) return;
  const auto path = f.Prompt->OpenFile(TrigFileDialogRequest());
  if (!path) return;
  m.Working = ReadTrigFile(*path);  // throws before the working words are touched
  ReLoad(m, f.St.Channels);
}

}  // namespace zv
