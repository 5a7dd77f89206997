// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <libusb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "protocol/kit_choice.h"
#include "usblink/kit/backend.h"
#include "usblink/kit/kit.h"

namespace zorvane::kit {

// The flag lives under the mutex, so a signal sent before anyone waits is not lost: the next
// EventWait finds it set and returns at once.
class Event {
 public:
  std::mutex mutex;
  std::condition_variable cv;
  bool signalled = false;
};

namespace {
enum class Backend { None, Usb, Sim };

// Read from the environment on every call, so a changed ZORVANE_KIT takes effect at the next
// opening. An unset variable selects Usb.
Backend Selected() {
  if (const auto unknown = UnknownKit()) {
    // Said once per process: every call would say it again.
    static std::once_flag said;
    std::call_once(said, [&] {
      std::fprintf(stderr, "Zorvane: ZORVANE_KIT=\"%s\" names no kit (use %s): no analyser is used\n", unknown->c_str(),
                   kKitChoices);
    });
    return Backend::None;
  }
  const char* kit = std::getenv("ZORVANE_KIT");
  return kit && std::strcmp(kit, kKitSim) == 0 ? Backend::Sim : Backend::Usb;
}

Status CheckControl(const uint8_t* setup, bool read, uint32_t length, const void* buffer) {
  if (!setup) return kInvalidParameter;
  // wLength is little-endian: bytes 0x00, 0x02 give 512. It cannot exceed 65535, so the comparison
  // below also rejects longer buffers, and the backend can narrow length to 16 bits without loss.
  const uint32_t wLength = uint32_t(setup[6] | (setup[7] << 8));
  // Bit 7 of the first setup byte is the direction: set means device to host, which must go with
  // read.
  const bool in = (setup[0] & 0x80) != 0;
  if (wLength != length || in != read || (length && !buffer)) return kInvalidParameter;
  return kSuccess;
}
}  // namespace

// The error is negated into the low bits: -4 becomes 0x30000004. Zero and positive results, such
// as byte counts, both become kSuccess.
Status FromLibusb(int error) { return error < 0 ? kLibusbBase | uint32_t(-error) : kSuccess; }

const char* StatusText(Status status) {
  switch (status) {
    case kSuccess: return "Success";
    case kInvalidHandle: return "Invalid handle";
    case kInvalidParameter: return "Invalid parameter";
    case kNoResources: return "Insufficient resources";
    case kWaitTimeout: return "Wait timed out";
    case kAlreadyAccepted: return "Operation already done: another device is under control";
    case kShortTransfer: return "Transfer ended short: fewer bytes than requested";
    default: break;
  }
  // Undoes FromLibusb: 0x30000007 gives -7, whose name libusb supplies. The low byte is enough
  // because libusb's error codes go no further than -99.
  if ((status & 0xFFFFFF00u) == kLibusbBase) return libusb_error_name(-int(status & 0xFF));
  return "Unrecognized status";
}

// Within a record every nonzero field must agree; between records one match is enough. An all-zero
// record accepts any device, an empty list none.
bool Matches(const std::vector<MatchRecord>& match, const DeviceInfo& info) {
  for (const MatchRecord& m : match) {
    const AltSetting& a = info.active;
    if ((!m.vendorId || m.vendorId == info.vendorId) && (!m.productId || m.productId == info.productId) &&
        (!m.deviceClass || m.deviceClass == info.deviceClass) &&
        (!m.deviceSubClass || m.deviceSubClass == info.deviceSubClass) &&
        (!m.interfaceClass || m.interfaceClass == a.interfaceClass) &&
        (!m.interfaceSubClass || m.interfaceSubClass == a.interfaceSubClass) &&
        (!m.interfaceProtocol || m.interfaceProtocol == a.interfaceProtocol))
      return true;
  }
  return false;
}

const char* DriverName(const char*) {
  switch (Selected()) {
    case Backend::Usb: return "usb";
    case Backend::Sim: return "sim";
    default: return nullptr;
  }
}

Status EventCreate(EventHandle* event) {
  if (!event) return kInvalidParameter;
  *event = new (std::nothrow) Event;
  return *event ? kSuccess : kNoResources;
}

Status EventWait(EventHandle event, uint32_t seconds) {
  if (!event) return kInvalidHandle;
  std::unique_lock lock(event->mutex);
  // The predicate is tested before sleeping and after each wake-up, so spurious wake-ups do not
  // end the wait and 0 seconds merely polls the flag.
  if (!event->cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return event->signalled; })) return kWaitTimeout;
  // Cleared under the same lock, so one signal releases one waiter, even though EventSignal wakes
  // them all.
  event->signalled = false;
  return kSuccess;
}

Status EventSignal(EventHandle event) {
  if (!event) return kInvalidHandle;
  {
    std::lock_guard lock(event->mutex);
    event->signalled = true;
  }
  event->cv.notify_all();
  return kSuccess;
}

void EventClose(EventHandle event) { delete event; }

Status Init(DriverHandle* driver, const MatchRecord* match, uint32_t matchCount, const EventTable* events, uint32_t) {
  // attach is required because the backends call it without a test; detach may be null, and they
  // check it before use.
  if (!driver || !events || !events->attach || (matchCount && !match)) return kInvalidParameter;
  *driver = nullptr;
  // Copied, so the caller's array need not outlive this call.
  const std::vector<MatchRecord> records(match, match + matchCount);
  Status status = kSuccess;
  std::unique_ptr<Driver> d;
  switch (Selected()) {
    case Backend::Usb: d = OpenUsbDriver(records, *events, &status); break;
    case Backend::Sim: d = OpenSimDriver(records, *events, &status); break;
    default: return kInvalidParameter;
  }
  // A backend that returns no driver must not look like success, so a missing status becomes
  // kNoResources.
  if (!d) return status ? status : kNoResources;
  *driver = d.release();
  return kSuccess;
}

// The backend's destructor joins the kit's thread, so this must not be called from an attach or
// detach callback, which runs on that thread.
void Uninit(DriverHandle driver) { delete driver; }

Status GetDeviceInfo(DeviceHandle device, DeviceInfo** info) {
  if (!device) return kInvalidHandle;
  if (!info) return kInvalidParameter;
  // Owned here until Info succeeds; then the caller owns it and returns it through PutDeviceInfo.
  // On failure the caller gets nullptr.
  auto out = std::make_unique<DeviceInfo>();
  const Status s = device->Info(*out);
  *info = s == kSuccess ? out.release() : nullptr;
  return s;
}

void PutDeviceInfo(DeviceInfo* info) { delete info; }

Status SetInterface(DeviceHandle device, uint32_t interfaceNum, uint32_t altSetting) {
  if (!device) return kInvalidHandle;
  return device->SetInterface(interfaceNum, altSetting);
}

Status Transfer(DeviceHandle device, uint32_t pipe, bool read, uint32_t, void* buffer, uint32_t length,
                uint32_t* transferred, const uint8_t* setup, uint32_t timeoutMs) {
  uint32_t dummy = 0;
  // Lets the backends store the count without a null check. It starts at 0, so the early failures
  // report no bytes moved.
  if (!transferred) transferred = &dummy;
  *transferred = 0;
  if (!device) return kInvalidHandle;
  if (length && !buffer) return kInvalidParameter;
  auto* data = static_cast<uint8_t*>(buffer);
  if (pipe == 0) {
    if (const Status s = CheckControl(setup, read, length, buffer)) return s;
    return device->Control(setup, data, length, transferred, timeoutMs);
  }
  // A bulk pipe moves data one way: its address says which.
  if (pipe > 0xFF || read != ((pipe & 0x80) != 0)) return kInvalidParameter;
  // Only one-byte addresses get here, with the direction agreed: 0x86 with read and 0x02 without
  // it pass, 0x02 with read does not.
  return device->Bulk(pipe, read, data, length, transferred, timeoutMs);
}

Status ResetPipe(DeviceHandle device, uint32_t pipe) {
  if (!device) return kInvalidHandle;
  return device->ResetPipe(pipe);
}

}  // namespace zorvane::kit
