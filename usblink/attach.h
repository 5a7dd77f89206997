// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// One call's life with the kit: driver selection, the attach event, the kit
// opening with the analyser's match record, the wait for the attach, and
// the clean-up on every path.
#include <cstdint>
#include <mutex>

#include "protocol/analyser_protocol.h"
#include "usblink/kit/kit.h"

namespace zorvane {

inline constexpr uint16_t kAnalyserVendorId = protocol::kVendorId;
inline constexpr uint16_t kAnalyserProductId = protocol::kProductId;
inline constexpr uint32_t kAttachWaitSeconds = 1;
inline constexpr uint32_t kTransferTimeoutMs = 30000;
// The time-out every transfer uses: kTransferTimeoutMs, or what a test set
// to see a silent pipe time out without the 30-second wait (0: back to it).
uint32_t TransferTimeoutMs();
void SetTransferTimeoutMs(uint32_t ms);
// For tests: called on the calling thread once the kit is open and has
// reported the analysers present, before the wait for one (a test plugs
// one in here to see it arrive during the wait). nullptr: none.
using KitOpenedHook = void (*)(void* context);
void SetKitOpenedHook(KitOpenedHook hook, void* context);

// Shared by the calling thread and the kit's thread. The callbacks write
// DeviceHandle and AttachStatus under the mutex and then signal
// AttachEvent; the caller reads them under the mutex after its wait.
struct AttachContext {
  uint32_t InterfaceNum = 0;               // interface to select when AltSetting is nonzero
  uint32_t AltSetting = 0;                 // always 0: no interface is selected
  kit::EventHandle AttachEvent = nullptr;  // set before the kit opens, then read-only
  std::mutex Mutex;
  kit::DeviceHandle DeviceHandle = nullptr;  // the accepted device; cleared on detach
  kit::Status AttachStatus = 0;              // 0 = accepted, else why it was rejected
};

bool DeviceAttach(kit::DeviceHandle device, const kit::DeviceInfo* info, void* userData);
void DeviceDetach(kit::DeviceHandle device, void* userData);

class KitCall {
 public:
  KitCall() = default;
  KitCall(const KitCall&) = delete;
  KitCall& operator=(const KitCall&) = delete;
  ~KitCall();  // closes the event and the kit, whatever happened

  // Opens the kit and waits for the analyser; false (no message) when no
  // device was accepted within the wait.
  bool Open();
  // The device accepted by Open.
  kit::DeviceHandle Device() const { return device_; }

 private:
  AttachContext ctx_;
  kit::DriverHandle driver_ = nullptr;
  kit::DeviceHandle device_ = nullptr;
};

}  // namespace zorvane
