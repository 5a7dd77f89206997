// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The analyser's commands as typed calls, with no window in them: each call
// is one vendor control write through the library (and, where the command
// has a reply, one bulk read from pipe 0x86). The main window's handlers,
// the command-line tool and any other program capture through this.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/capture_state.h"
#include "protocol/analyser_protocol.h"

namespace zv {

// What the start packet carries.
struct CaptureSettings {
  uint32_t Divider = 2;   // sample period in 10 ns units, or an external-clock code
  TriggerWords Trigger;   // none: the capture starts at once
  uint32_t DepthK = 512;  // depth in K samples, 1..512
  uint32_t TrigK = 8;     // trigger position in K samples
};

struct DeviceVersions {
  uint8_t Hw = 0;
  uint8_t Fw = 0;
  bool Detected() const { return Hw != 0 || Fw != 0; }
};

// A version byte as the analyser reports it, major number in the high
// nibble, minor in the low: "1.10" for 0x1A.
std::string VersionNumber(uint8_t v);

// The 16-byte start packet of s.
std::array<uint8_t, 16> StartPacket(const CaptureSettings& s);

class DeviceClient {
 public:
  // Commands go out with setup as their setup packet (its wLength is set per
  // command); the program passes its capture state's VendorSetup.
  explicit DeviceClient(SetupPacket& setup) : setup_(setup) {}
  DeviceClient() : setup_(own_) {}

  // Version query; nothing when the analyser did not answer.
  std::optional<DeviceVersions> Versions();
  // Status poll: whether the capture is complete; nothing when a transfer failed.
  std::optional<bool> CaptureComplete();
  bool Start(const CaptureSettings& s);
  bool Stop();
  // Asks for the capture (mode kReadCapture) or a test pattern of depthK K
  // samples and reads its depthK * 2048 bytes; the little-endian words land
  // in out (as many as fit). False when a transfer failed: out is untouched.
  bool ReadBack(uint8_t mode, uint32_t depthK, std::span<uint16_t> out);

 private:
  bool Send(const uint8_t* data, uint16_t length);

  SetupPacket own_ = kVendorSetup;
  SetupPacket& setup_;
};

}  // namespace zv
