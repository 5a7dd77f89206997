// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The channel and bus tables and the trigger words: what the channel and
// trigger dialogs edit, what a capture was taken with and what the capture
// and settings files store.
#include <array>
#include <cstdint>
#include <string>

#include "protocol/analyser_protocol.h"

namespace zv {

constexpr uint32_t kSampleWords = zorvane::protocol::kMemoryWords;  // the analyser's memory: 512K 16-bit words
constexpr int kChannels = 16;

// The channel and bus tables: names, shown flags and bus membership of the
// 16 channels, the bus names and member counts. What the channel dialog
// edits and the capture and channel files store.
struct ChannelTable {
  std::array<std::string, kChannels> ChnName;    // UTF-8 in memory, code page 936 in files
  std::array<uint8_t, kChannels> ChnValid{};     // 1 = shown
  std::array<uint8_t, kChannels> GrpChnCount{};  // members of bus group g at g-1
  std::array<std::string, kChannels> GrpName;    // first empty name ends the list
  std::array<uint8_t, kChannels> ChnGrp{};       // 0 = none, 1..16 = bus group

  // Every channel "Channel", shown, on no bus; no buses.
  ChannelTable() {
    ChnName.fill("Channel");
    ChnValid.fill(1);
  }
  bool operator==(const ChannelTable&) const = default;
};

// The trigger words, bit i = channel i+1: En marks the channels in the
// trigger, Prev the level each needs at the sample before the trigger point,
// Now the level at it.
struct TriggerWords {
  uint16_t TrigEnMask = 0;
  uint16_t TrigPrevMask = 0;
  uint16_t TrigNowMask = 0;
  bool operator==(const TriggerWords&) const = default;
};

}  // namespace zv
