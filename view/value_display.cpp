// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/value_display.h"

#include <cstdio>
#include <string>

namespace zv {

namespace {

// Fills the channel and value labels beside the plot from the captured word at one position.
// ValueDisplay walks the channels once in ascending order, collecting the bits of each bus group
// in per-group arrays. A group shows on the row of its first channel, and its other members are
// hidden.
std::string HexValue(uint32_t value, int digits) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "Val.%0*Xh", digits, value);
  return buf;
}

}  // namespace

std::string ChannelName(const CaptureState& st, int i) {
  char num[16];
  std::snprintf(num, sizeof num, "%02d.", i + 1);
  return num + st.Channels.ChnName[size_t(i)];
}

void ValueDisplay(MainForm& f, SamplePos position) {
  CaptureState& st = f.St;
  // Reads stay inside the memory's words.
  const uint16_t w = st.Cap->At(position < st.MemoryLast() ? position : st.MemoryLast());

  // Per bus group: value so far, members met, the channel holding its labels.
  uint32_t value[kChannels + 1] = {};
  int count[kChannels + 1] = {};
  int holder[kChannels + 1] = {};
  // Next free row; hidden channels don't advance it, so visible labels have no gaps.
  int k = 0;

  auto place = [&](int i, TColor color) {
    const int top = LabelTop(f.PlotTop, f.PlotHeight, k);
    for (LabelModel* l : {&st.ChannelLabel[i], &st.ValueLabel[i]}) {
      l->Top = top;
      l->FontColor = color;
      l->Visible = true;
    }
  };
  auto hide = [&](int i) {
    st.ChannelLabel[i].Visible = false;
    st.ValueLabel[i].Visible = false;
  };

  for (int i = 0; i < kChannels; ++i) {
    // Groups count from 1; any number outside 1..kChannels makes the channel stand alone, shown
    // only if valid.
    const int g = st.Channels.ChnGrp[i];
    const uint32_t bit = (w >> i) & 1u;
    if (g >= 1 && g <= kChannels && count[g] == 0) {
      place(i, clActiveCaption);
      st.ChannelLabel[i].Caption = st.Channels.GrpName[g - 1];
      value[g] = bit;
      count[g] = 1;
      holder[g] = i;
      // A group of one is complete here, as the branch below runs only for later members.
      if (st.Channels.GrpChnCount[g - 1] == 1) st.ValueLabel[i].Caption = HexValue(value[g], 1);
      ++k;
    } else if (g >= 1 && g <= kChannels) {
      hide(i);
      // The lowest channel is bit 0: members reading 1, 0, 1 give 5.
      value[g] |= bit << count[g];
      ++count[g];
      // The caption is written only when the count reaches GrpChnCount, so that must match the
      // channels assigned. Five members need (5 - 1) / 4 + 1 = 2 digits.
      if (count[g] == st.Channels.GrpChnCount[g - 1])
        st.ValueLabel[holder[g]].Caption = HexValue(value[g], (count[g] - 1) / 4 + 1);
    } else if (st.Channels.ChnValid[i] == 1) {
      place(i, clGreen);
      st.ChannelLabel[i].Caption = ChannelName(st, i);
      st.ValueLabel[i].Caption = bit ? "Val.1" : "Val.0";
      ++k;
    } else {
      hide(i);
    }
  }
}

}  // namespace zv
