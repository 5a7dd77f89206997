// The library's exports: each call is one complete life of the kit (see
// KitCall) around one operation.
#include <cstring>
#include <memory>

#include "usblink/attach.h"
#include "usblink/usb_lib.h"
#include "zorvane.h"

namespace {
// A large read is split into transfers of this size within one kit opening.
constexpr uint32_t kReadChunk = 262144;
}  // namespace

extern "C" ZORVANE_API uint8_t USBSetupWrite(const uint8_t* setup, uint32_t length, const uint8_t* data) {
  zorvane::KitCall call;
  if (!call.Open()) return 0;
  return zorvane::WriteSetupPipe(call.Device(), setup, length, data) ? 1 : 0;
}

extern "C" ZORVANE_API uint8_t USBReadPipes(int32_t pipe, uint32_t length, uint8_t* buffer) {
  zorvane::KitCall call;
  if (!call.Open()) return 0;
  // The caller's buffer is written only when every chunk was read.
  std::unique_ptr<uint8_t[]> temp(length ? new uint8_t[length] : nullptr);
  uint32_t done = 0;
  while (length - done > kReadChunk) {
    if (!zorvane::ReadPipes(call.Device(), uint32_t(pipe), kReadChunk, temp.get() + done)) return 0;
    done += kReadChunk;
  }
  if (!zorvane::ReadPipes(call.Device(), uint32_t(pipe), length - done, temp.get() + done)) return 0;
  if (length) std::memcpy(buffer, temp.get(), length);
  return 1;
}

extern "C" ZORVANE_API uint8_t USBWritePipes(int32_t pipe, uint32_t length, const uint8_t* data) {
  zorvane::KitCall call;
  if (!call.Open()) return 0;
  return zorvane::WritePipes(call.Device(), uint32_t(pipe), length, data) ? 1 : 0;
}

extern "C" ZORVANE_API uint8_t USBResetPipes(int32_t pipe) {
  zorvane::KitCall call;
  if (!call.Open()) return 0;
  return zorvane::kit::ResetPipe(call.Device(), uint32_t(pipe)) == zorvane::kit::kSuccess ? 1 : 0;
}
