// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "usblink/usb_lib.h"

#include <algorithm>
#include <cstring>

#include "usblink/attach.h"
#include "usblink/messages.h"

namespace zorvane {
namespace {

// Device information for one routine, released on every path.
class InfoHold {
 public:
  // On failure info_ is set back to null, so get() returns null and the destructor releases
  // nothing. The message has been shown by then, which is why the routines below just return
  // false.
  InfoHold(kit::DeviceHandle device, const char* routine) {
    status_ = kit::GetDeviceInfo(device, &info_);
    if (status_ != kit::kSuccess) {
      info_ = nullptr;
      ShowMessage(
          Format("%s: WDU_GetDeviceInfo() failed: error $%x (\"%s\")", routine, status_, kit::StatusText(status_)));
    }
  }
  ~InfoHold() {
    if (info_) kit::PutDeviceInfo(info_);
  }
  // A copy would hold the same info pointer and hand it to PutDeviceInfo a second time.
  InfoHold(const InfoHold&) = delete;
  InfoHold& operator=(const InfoHold&) = delete;
  const kit::DeviceInfo* get() const { return info_; }

 private:
  kit::DeviceInfo* info_ = nullptr;
  kit::Status status_ = kit::kSuccess;
};

// The pipe record of `pipe` among the active alternate setting's pipes
// (pipe 0, the control pipe, is never one of them); nullptr with the
// library's message when the device lists no such pipe.
const kit::Pipe* FindPipe(const kit::DeviceInfo& info, uint32_t pipe) {
  if (pipe != 0) {
    const auto& alt = info.active;
    // The smaller of the reported count and the container's size bounds the scan, so a larger
    // numEndpoints cannot index past the end of pipes.
    const size_t n = std::min<size_t>(alt.numEndpoints, alt.pipes.size());
    // The result points into info, so it may be used only while the caller's InfoHold is alive.
    for (size_t i = 0; i < n; ++i)
      if (alt.pipes[i].number == pipe) return &alt.pipes[i];
  }
  ShowMessage(Format("The pipe number $%x does not exist, please try again.", pipe));
  return nullptr;
}

// The result is always false, so callers can write "s == kSuccess || TransferFailed(...)": the
// message appears only when the left side is false.
bool TransferFailed(const char* routine, kit::Status s) {
  ShowMessage(Format("%s: WDU_Transfer() failed: error $%x(\"%s\")", routine, s, kit::StatusText(s)));
  return false;
}

const uint8_t kNoSetup[8] = {};

}  // namespace

// setup must point to at least 8 readable bytes, whatever length is; length counts the data bytes
// alone. The device info is fetched only as a check here: when that fails, no transfer is started.
bool WriteSetupPipe(kit::DeviceHandle device, const uint8_t* setup, uint32_t length, const uint8_t* data) {
  InfoHold info(device, "WriteSetupPipe");
  if (!info.get()) return false;
  uint8_t packet[8];
  std::memcpy(packet, setup, sizeof packet);
  uint32_t transferred = 0;
  // Transfer takes one non-const buffer for both directions, hence the cast; the false after the
  // pipe number selects writing, where ReadPipes passes true.
  const kit::Status s =
      kit::Transfer(device, 0, false, 0, const_cast<uint8_t*>(data), length, &transferred, packet, TransferTimeoutMs());
  return s == kit::kSuccess || TransferFailed("WriteSetupPipe", s);
}

bool WritePipes(kit::DeviceHandle device, uint32_t pipe, uint32_t length, const uint8_t* data) {
  InfoHold info(device, "WritePipes");
  if (!info.get()) return false;
  // A pipe number missing from the active setting, 0 included, ends the call before any transfer,
  // with FindPipe's message already shown.
  const kit::Pipe* p = FindPipe(*info.get(), pipe);
  if (!p) return false;
  uint32_t transferred = 0;
  const kit::Status s = kit::Transfer(device, p->number, false, 0, const_cast<uint8_t*>(data), length, &transferred,
                                      kNoSetup, TransferTimeoutMs());
  return s == kit::kSuccess || TransferFailed("WritePipes", s);
}

bool ReadPipes(kit::DeviceHandle device, uint32_t pipe, uint32_t length, uint8_t* buffer) {
  InfoHold info(device, "ReadPipes");
  if (!info.get()) return false;
  const kit::Pipe* p = FindPipe(*info.get(), pipe);
  if (!p) return false;
  uint32_t transferred = 0;
  // The status is not const because a short read replaces it: with length 512 and 500 bytes
  // transferred, success becomes kShortTransfer and is reported like a kit error.
  kit::Status s =
      kit::Transfer(device, p->number, true, 0, buffer, length, &transferred, kNoSetup, TransferTimeoutMs());
  // Bytes the device did not send are not samples.
  if (s == kit::kSuccess && transferred != length) s = kit::kShortTransfer;
  return s == kit::kSuccess || TransferFailed("ReadPipes", s);
}

}  // namespace zorvane
