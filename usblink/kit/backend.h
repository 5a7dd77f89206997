// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// What a kit backend implements: a Driver per kit opening (its destructor is
// Uninit) owning the Devices it reported.
#include <memory>
#include <vector>

#include "usblink/kit/kit.h"

namespace zorvane::kit {

class Device {
 public:
  virtual ~Device() = default;
  virtual Status Info(DeviceInfo& out) = 0;
  virtual Status SetInterface(uint32_t interfaceNum, uint32_t altSetting) = 0;
  // setup is the checked 8-byte packet; data holds `length` bytes.
  virtual Status Control(const uint8_t* setup, uint8_t* data, uint32_t length, uint32_t* transferred,
                         uint32_t timeoutMs) = 0;
  virtual Status Bulk(uint32_t pipe, bool read, uint8_t* data, uint32_t length, uint32_t* transferred,
                      uint32_t timeoutMs) = 0;
  virtual Status ResetPipe(uint32_t pipe) = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;  // stops the kit's thread; no callback afterwards
};

// True when info satisfies one of the records.
bool Matches(const std::vector<MatchRecord>& match, const DeviceInfo& info);

std::unique_ptr<Driver> OpenUsbDriver(const std::vector<MatchRecord>& match, const EventTable& events, Status* status);
std::unique_ptr<Driver> OpenSimDriver(const std::vector<MatchRecord>& match, const EventTable& events, Status* status);

}  // namespace zorvane::kit
