// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Emulated analysers for the real libusb backend: a umockdev test bed with
// one USB device 4707:2143 per simulated analyser (sysfs descriptors, a udev
// record and a /dev/bus/usb node whose usbfs ioctls are answered here). The
// URBs libusb submits are carried out by sim::Analyser, so the bytes are
// those of the simulated kit, and the faults of sim::Bus apply to them as
// they do on the simulated kit.
//
// The process must run with libumockdev-preload (umockdev-wrapper); the
// test bed exists from construction to destruction.
#include <cstddef>
#include <memory>
#include <vector>

#include "simulator/analyser.h"

namespace zorvane::emulated {

class EmulatedDevice;

class EmulatedBus {
 public:
  EmulatedBus();
  ~EmulatedBus();
  EmulatedBus(const EmulatedBus&) = delete;
  EmulatedBus& operator=(const EmulatedBus&) = delete;

  // True when libumockdev-preload is loaded (else libusb sees the real /sys).
  static bool Available();

  // Plugs in an analyser answering with `analyser` (a udev add event); the
  // device's index is returned.
  size_t Plug(std::shared_ptr<sim::Analyser> analyser);
  // One device for each analyser of sim::Bus not plugged in yet.
  void PlugBusAnalysers();
  // Unplugs device i (a udev remove event); it stays gone for the clients
  // that had it open, a later opening finds it again.
  void Unplug(size_t i);
  // Another program holds interface 0 of device i: claims fail with EBUSY.
  void SetClaimedElsewhere(size_t i, bool claimed);
  size_t Count() const { return devices_.size(); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<EmulatedDevice>> devices_;
};

}  // namespace zorvane::emulated
