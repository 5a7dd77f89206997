// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// Our USB kit: the operations the library performs on the analyser, behind
// one interface with two backends chosen at run time by ZORVANE_KIT:
// "usb" (default, libusb-1.0) or "sim" (the simulated analysers of
// simulator/sim_bus.h). A kit opening (Init .. Uninit) runs a thread of its
// own that reports matching devices to the attach and detach callbacks.
#include <cstdint>
#include <vector>

namespace zorvane::kit {

// 0 is success. 0x2000'00xx are the kit's own statuses; 0x3000'00nn is the
// libusb error -nn (the simulated backend reports its failures the same way).
using Status = uint32_t;
inline constexpr Status kSuccess = 0;
inline constexpr Status kInvalidHandle = 0x20000001;
inline constexpr Status kInvalidParameter = 0x20000002;
inline constexpr Status kNoResources = 0x20000003;
inline constexpr Status kWaitTimeout = 0x20000010;
inline constexpr Status kAlreadyAccepted = 0x20000020;  // only one device control per opening
inline constexpr Status kShortTransfer = 0x20000030;    // fewer bytes than asked for
inline constexpr Status kLibusbBase = 0x30000000;
Status FromLibusb(int error);  // libusb's negative error codes
const char* StatusText(Status status);

enum class PipeType : uint8_t { Control = 0, Isochronous = 1, Bulk = 2, Interrupt = 3 };
struct Pipe {
  uint32_t number = 0;  // endpoint address, e.g. 0x86
  PipeType type = PipeType::Bulk;
  uint32_t maxPacketSize = 0;
  bool in = false;
};
// The active alternate setting of the device's first active interface.
struct AltSetting {
  uint8_t interfaceNumber = 0;
  uint8_t alternateSetting = 0;
  uint8_t numEndpoints = 0;
  uint8_t interfaceClass = 0, interfaceSubClass = 0, interfaceProtocol = 0;
  std::vector<Pipe> pipes;  // numEndpoints entries
};
struct DeviceInfo {
  uint16_t vendorId = 0, productId = 0;
  uint8_t deviceClass = 0, deviceSubClass = 0;
  AltSetting active;
};

// Devices offered to the callbacks; a 0 field is no condition.
struct MatchRecord {
  uint16_t vendorId = 0, productId = 0;
  uint8_t deviceClass = 0, deviceSubClass = 0;
  uint8_t interfaceClass = 0, interfaceSubClass = 0, interfaceProtocol = 0;
};

class Device;  // one device of one kit opening; valid until Uninit
using DeviceHandle = Device*;
class Driver;  // one kit opening
using DriverHandle = Driver*;
class Event;
using EventHandle = Event*;

// Called on the kit's thread. Attach returns true to take control of the
// device; detach is called only for devices under control.
using AttachCallback = bool (*)(DeviceHandle device, const DeviceInfo* info, void* userData);
using DetachCallback = void (*)(DeviceHandle device, void* userData);
struct EventTable {
  AttachCallback attach = nullptr;
  DetachCallback detach = nullptr;
  void* userData = nullptr;
};

// The backend ZORVANE_KIT selects ("usb" or "sim"), nullptr when it names
// none. `name` is the caller's driver name and is not otherwise used.
const char* DriverName(const char* name);

// A one-shot event: signalled until a wait takes it.
Status EventCreate(EventHandle* event);
Status EventWait(EventHandle event, uint32_t seconds);  // kWaitTimeout when not signalled in time
Status EventSignal(EventHandle event);
void EventClose(EventHandle event);

// Opens the kit of the selected backend. Devices present when it opens are
// offered to the callbacks before Init returns (on the kit's thread); later
// arrivals when they come. `options` is reserved.
Status Init(DriverHandle* driver, const MatchRecord* match, uint32_t matchCount, const EventTable* events,
            uint32_t options);
// Closes the kit: no callback runs after it returns; every device handle
// of the opening becomes invalid.
void Uninit(DriverHandle driver);

Status GetDeviceInfo(DeviceHandle device, DeviceInfo** info);
void PutDeviceInfo(DeviceInfo* info);
Status SetInterface(DeviceHandle device, uint32_t interfaceNum, uint32_t altSetting);

// Pipe 0 is the control pipe: `setup` is the 8-byte setup packet, sent
// unchanged; its wLength must equal `length` and its direction bit `read`.
// Other pipes are bulk endpoints. `transferred` receives the bytes moved.
Status Transfer(DeviceHandle device, uint32_t pipe, bool read, uint32_t options, void* buffer, uint32_t length,
                uint32_t* transferred, const uint8_t* setup, uint32_t timeoutMs);
Status ResetPipe(DeviceHandle device, uint32_t pipe);

}  // namespace zorvane::kit
