// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture state: everything the main window, its dialogs and its decoder
// windows share. One instance, owned by the main window for the whole run.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/capture.h"
#include "model/capture_tables.h"
#include "model/colors.h"
#include "protocol/analyser_protocol.h"

namespace zv {

// USB setup packet sent ahead of every device command.
struct SetupPacket {
  uint8_t bmRequestType = 0;
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint16_t wLength = 0;
  std::array<uint8_t, 8> Bytes() const {
    return {bmRequestType,        bRequest,         uint8_t(wValue),      uint8_t(wValue >> 8), uint8_t(wIndex),
            uint8_t(wIndex >> 8), uint8_t(wLength), uint8_t(wLength >> 8)};
  }
};

// The setup packet of every command before its length is set.
inline constexpr SetupPacket kVendorSetup{zorvane::protocol::kRequestType, zorvane::protocol::kRequest,
                                          zorvane::protocol::kValue, zorvane::protocol::kIndex, 0};

// A label of the label column left of the plot, as the widgets show it.
struct LabelModel {
  std::string Caption;
  int Left = 0;
  int Top = 0;
  bool Visible = true;
  TColor FontColor = clGreen;
};

struct CaptureState {
  // The capture in memory (never null: an empty memory before the first
  // capture). Replaced whole by SetCapture, never changed in place.
  CapturePtr Cap = EmptyCapture();
  // Last sample index shown and read back: the depth box's depth * 1024 - 1,
  // or an opened capture's last sample.
  SamplePos AddrEnd = kSampleWords - 1;
  std::array<LabelModel, kChannels> ChannelLabel;  // name label of channel i+1
  std::array<LabelModel, kChannels> ValueLabel;    // value label of channel i+1
  SamplePos TrigPst = 8192;                        // trigger position in samples (multiple of 1024)
  // The window's channel table and trigger words: what the label column
  // shows, the dialogs edit and the next capture is started with.
  ChannelTable Channels;
  TriggerWords Trigger;
  SetupPacket VendorSetup = kVendorSetup;
  // The entry the last successful start command was sent with (-1: none
  // this run); its read-back is a capture at that entry's period.
  int StartPeriodIndex = -1;
  // Grows with every SetCapture: what was derived from the old samples
  // (decoder annotations, the edge index) is redone.
  uint64_t CaptureSerial = 0;
  uint32_t BusLabelCount = 0;
  uint8_t HwVersion = 0;
  uint8_t FwVersion = 0;
  uint8_t ActiveRow = 0;
  std::array<uint16_t, kChannels> RowMask{};
  std::array<TColor, 6> DisplayColor = std::to_array(kDefaultColors);

  CaptureState() {
    for (int i = 0; i < kChannels; ++i) RowMask[i] = uint16_t(1u << i);
  }

  bool DeviceDetected() const { return HwVersion != 0 || FwVersion != 0; }

  // The last sample index shown that the memory holds: AddrEnd, or less
  // when the capture holds fewer words.
  SamplePos LastSample() const {
    const SamplePos held = Cap->Held() == 0 ? 0 : Cap->Held() - 1;
    return AddrEnd < held ? AddrEnd : held;
  }
  // The last index of the memory's words (a cursor may stand past AddrEnd).
  SamplePos MemoryLast() const { return Cap->Held() == 0 ? 0 : Cap->Held() - 1; }
  // Makes c the capture in memory; what was derived from the old one is redone.
  void SetCapture(Capture c) {
    Cap = std::make_shared<Capture>(std::move(c));
    ++CaptureSerial;
  }
};

// Colour slots of DisplayColor.
enum ColorSlot : uint8_t {
  kSlotChannel = 0,
  kSlotBus = 1,
  kSlotCursor1 = 2,
  kSlotCursor2 = 3,
  kSlotMoveCursor = 4,
  kSlotTrigger = 5,
};

}  // namespace zv
