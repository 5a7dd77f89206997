// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The library's exports: each call is one complete life of the kit (see
// KitCall) around one operation. Every export checks its pointers before
// anything else, and no exception leaves it: what goes wrong inside is
// reported through the message handler and the call returns false.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "usblink/attach.h"
#include "usblink/messages.h"
#include "usblink/usb_lib.h"
#include "zorvane.h"

namespace {
using namespace zorvane;

// A large read is split into transfers of this size within one kit opening.
constexpr uint32_t kReadChunk = 262144;

// The library's text for an argument it cannot use.
uint8_t InvalidParameter(const char* routine) {
  ShowMessage(Format("%s: WDU_Transfer() failed: error $%x(\"%s\")", routine, kit::kInvalidParameter,
                     kit::StatusText(kit::kInvalidParameter)));
  return 0;
}

// Reports what stopped an export. Reporting needs memory too: when even
// that fails, the text goes to stderr as it is.
void Report(const char* routine, kit::Status status, const char* what) noexcept {
  try {
    if (status) {
      ShowMessage(Format("%s: WDU_Transfer() failed: error $%x(\"%s\")", routine, status, kit::StatusText(status)));
    } else {
      ShowMessage(Format("%s: failed: %s", routine, what));
    }
  } catch (...) { std::fprintf(stderr, "Zorvane: %s: failed: %s\n", routine, status ? kit::StatusText(status) : what); }
}

// Runs one export's body; an exception ends it with a message and false.
template <typename Body>
uint8_t Guarded(const char* routine, Body body) noexcept {
  try {
    return body() ? 1 : 0;
  } catch (const std::bad_alloc&) { Report(routine, kit::kNoResources, nullptr); } catch (const std::exception& e) {
    Report(routine, 0, e.what());
  } catch (...) { Report(routine, 0, "unknown exception"); }
  return 0;
}

// Reads length bytes in chunks within one kit opening. The chunks land in
// blocks of the chunk size as they arrive, so memory follows what the
// analyser delivered, not what the caller asked for; the caller's buffer
// is written only when every chunk was read.
bool ChunkedRead(kit::DeviceHandle device, uint32_t pipe, uint32_t length, uint8_t* buffer) {
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  uint32_t done = 0;
  do {
    const uint32_t n = std::min(length - done, kReadChunk);
    std::unique_ptr<uint8_t[]> block(n ? new uint8_t[n] : nullptr);
    if (!ReadPipes(device, pipe, n, block.get())) return false;
    blocks.push_back(std::move(block));
    done += n;
  } while (done < length);
  done = 0;
  for (const auto& block : blocks) {
    const uint32_t n = std::min(length - done, kReadChunk);
    if (n) std::memcpy(buffer + done, block.get(), n);
    done += n;
  }
  return true;
}

}  // namespace

extern "C" ZORVANE_API uint8_t USBSetupWrite(const uint8_t* setup, uint32_t length, const uint8_t* data) {
  if (!setup || (length && !data)) return InvalidParameter("WriteSetupPipe");
  return Guarded("WriteSetupPipe", [&] {
    KitCall call;
    return call.Open() && WriteSetupPipe(call.Device(), setup, length, data);
  });
}

extern "C" ZORVANE_API uint8_t USBReadPipes(int32_t pipe, uint32_t length, uint8_t* buffer) {
  if (length && !buffer) return InvalidParameter("ReadPipes");
  return Guarded("ReadPipes", [&] {
    KitCall call;
    return call.Open() && ChunkedRead(call.Device(), uint32_t(pipe), length, buffer);
  });
}

extern "C" ZORVANE_API uint8_t USBWritePipes(int32_t pipe, uint32_t length, const uint8_t* data) {
  if (length && !data) return InvalidParameter("WritePipes");
  return Guarded("WritePipes", [&] {
    KitCall call;
    return call.Open() && WritePipes(call.Device(), uint32_t(pipe), length, data);
  });
}

extern "C" ZORVANE_API uint8_t USBResetPipes(int32_t pipe) {
  return Guarded("ResetPipes", [&] {
    KitCall call;
    return call.Open() && kit::ResetPipe(call.Device(), uint32_t(pipe)) == kit::kSuccess;
  });
}
