#pragma once
// The capture state: everything the main window, its dialogs and its decoder
// windows share. One instance, owned by the main window for the whole run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/colors.h"
#include "model/sample_rate.h"
#include "protocol/analyser_protocol.h"

namespace zv {

constexpr uint32_t kSampleWords = zorvane::protocol::kMemoryWords;  // sample memory: 512K 16-bit words
constexpr int kChannels = 16;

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

struct CaptureState {
  uint32_t AddrEnd = kSampleWords - 1;                                       // last sample index: depth * 1024 - 1
  std::array<LabelModel, kChannels> ChannelLabel;                            // name label of channel i+1
  std::array<LabelModel, kChannels> ValueLabel;                              // value label of channel i+1
  std::vector<uint16_t> SampleBuf = std::vector<uint16_t>(kSampleWords, 0);  // bit i = channel i+1
  uint32_t TrigPst = 8192;  // trigger position in samples (multiple of 1024)
  ChannelTable Channels;
  TriggerWords Trigger;
  SetupPacket VendorSetup = kVendorSetup;
  // The sample period the figures of the capture are worked out with
  // (ReadSamplePeriod takes it from the capture's period); no time base on
  // the external clock.
  SampleRate Rate;
  // The sample-period entry (index into kSamplePeriods) the samples in memory
  // were taken with or their file names; -1 while nothing was captured or
  // opened. The figures of the capture use it; the period box is the setting
  // for the next capture.
  int CapturePeriodIndex = -1;
  // The exact period of a capture opened from a file whose rate is no entry
  // of the period box (16 MHz: 62.5 ns); CapturePeriodIndex is -1 then. No
  // time base for every other capture.
  SampleRate FileRate;
  // The entry the last successful start command was sent with (-1: none
  // this run); its read-back makes it the capture's period.
  int StartPeriodIndex = -1;
  // Grows whenever new samples arrive in SampleBuf (a capture or test
  // pattern read back, a file opened or imported): what was derived from the
  // old samples (decoder annotations) is redone.
  uint64_t CaptureSerial = 0;
  uint32_t Cursor1Pos = 0;
  uint32_t Cursor2Pos = 0;
  uint32_t BusLabelCount = 0;
  uint32_t ViewStart = 0;
  uint32_t ViewEnd = 16384;
  uint8_t HwVersion = 0;
  uint8_t FwVersion = 0;
  uint8_t ActiveRow = 0;
  std::array<uint16_t, kChannels> RowMask{};
  std::array<TColor, 6> DisplayColor = std::to_array(kDefaultColors);

  CaptureState() {
    for (int i = 0; i < kChannels; ++i) RowMask[i] = uint16_t(1u << i);
  }

  bool DeviceDetected() const { return HwVersion != 0 || FwVersion != 0; }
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
