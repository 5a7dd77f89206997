// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The simulated backend: the analysers plugged into simulator/sim_bus.h are
// reported on the kit's thread and answer transfers, as real devices would.
#include <libusb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "simulator/sim_bus.h"
#include "usblink/kit/backend.h"

namespace zorvane::kit {
namespace {

using sim::Bus;

class SimDriver;

class SimDevice : public Device {
 public:
  SimDevice(SimDriver& driver, std::shared_ptr<sim::Analyser> analyser)
      : driver_(driver), analyser_(std::move(analyser)) {}
  ~SimDevice() override { Release(); }
  bool Claim() { return claimed_ = analyser_->Claim(); }
  void Release() {
    if (claimed_) analyser_->Release();
    claimed_ = false;
  }

  Status Info(DeviceInfo& out) override;  // the library's request
  void Describe(DeviceInfo& out) const;
  Status SetInterface(uint32_t interfaceNum, uint32_t altSetting) override;
  Status Control(const uint8_t* setup, uint8_t* data, uint32_t length, uint32_t* transferred,
                 uint32_t timeoutMs) override;
  Status Bulk(uint32_t pipe, bool read, uint8_t* data, uint32_t length, uint32_t* transferred,
              uint32_t timeoutMs) override;
  Status ResetPipe(uint32_t pipe) override;

  std::atomic<bool> controlled{false};
  std::atomic<bool> gone{false};
  bool detachReported = false;  // guarded by the driver's mutex

 private:
  Status Unplug();
  bool claimed_ = false;  // the kit's thread, then the driver's destructor
  SimDriver& driver_;
  std::shared_ptr<sim::Analyser> analyser_;
};

class SimDriver : public Driver {
 public:
  SimDriver(const std::vector<MatchRecord>& match, const EventTable& events)
      : match_(match),
        events_(events),
        delayMs_(Bus::Instance().GetFaults().attachDelayMs),
        openedNs_(Bus::Instance().NowNs()) {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return ready_; });
  }

  ~SimDriver() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  // Unplugs dev: the kit's thread reports the detach; returns once it has.
  void Unplug(SimDevice& dev) {
    std::unique_lock lock(mutex_);
    dev.gone = true;
    if (!dev.controlled) return;
    detachQueue_.push_back(&dev);
    cv_.notify_all();
    cv_.wait(lock, [&] { return dev.detachReported || stop_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    if (delayMs_ > 0) {
      ready_ = true;  // the analysers arrive later, as a hot plug
      cv_.notify_all();
      // On the bus's clock, which a test may move by hand: looked at every
      // millisecond until it passes the arrival.
      const uint64_t arrival = openedNs_ + uint64_t(delayMs_) * 1'000'000;
      while (Bus::Instance().NowNs() < arrival) {
        if (cv_.wait_for(lock, std::chrono::milliseconds(1), [&] { return stop_; })) return;
      }
    }
    lock.unlock();
    AttachPresent();
    lock.lock();
    ready_ = true;
    cv_.notify_all();
    while (true) {
      cv_.wait(lock, [&] { return stop_ || !detachQueue_.empty(); });
      if (stop_) return;
      SimDevice* dev = detachQueue_.front();
      detachQueue_.pop_front();
      lock.unlock();
      if (events_.detach) events_.detach(dev, events_.userData);
      lock.lock();
      dev->detachReported = true;
      cv_.notify_all();
    }
  }

  void AttachPresent() {
    for (auto& analyser : Bus::Instance().Analysers()) {
      auto dev = std::make_unique<SimDevice>(*this, analyser);
      DeviceInfo info;
      dev->Describe(info);
      if (!Matches(match_, info)) continue;
      // Interface 0 is claimed before the device is offered, as on the usb
      // backend: one that another opening holds is not offered at all.
      if (!dev->Claim()) continue;
      SimDevice* handle = dev.get();
      {
        std::lock_guard lock(mutex_);
        devices_.push_back(std::move(dev));
      }
      // Usable from the moment it is offered: the callback hands it to the
      // caller (and wakes it) before it returns its decision.
      handle->controlled = true;
      if (!events_.attach(handle, &info, events_.userData)) {
        handle->controlled = false;
        handle->Release();
      }
    }
  }

  const std::vector<MatchRecord> match_;
  const EventTable events_;
  const int delayMs_;
  const uint64_t openedNs_;  // the bus's clock when the kit opened
  std::mutex mutex_;
  std::condition_variable cv_;
  bool ready_ = false;
  bool stop_ = false;
  std::deque<SimDevice*> detachQueue_;
  std::vector<std::unique_ptr<SimDevice>> devices_;
  std::thread thread_;
};

Status SimDevice::Unplug() {
  driver_.Unplug(*this);
  return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
}

Status SimDevice::Info(DeviceInfo& out) {
  if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
  if (Bus::Instance().TakeDeviceInfoFault()) return FromLibusb(LIBUSB_ERROR_IO);
  Describe(out);
  return kSuccess;
}

void SimDevice::Describe(DeviceInfo& out) const {
  out = DeviceInfo{};
  out.vendorId = sim::kVendorId;
  out.productId = sim::kProductId;
  out.active.interfaceNumber = 0;
  out.active.alternateSetting = 0;
  out.active.interfaceClass = 0xFF;  // vendor specific
  out.active.pipes = {{sim::kPipeIn, PipeType::Bulk, sim::kMaxPacket, true},
                      {sim::kPipeOut, PipeType::Bulk, sim::kMaxPacket, false}};
  out.active.numEndpoints = uint8_t(out.active.pipes.size());
}

Status SimDevice::SetInterface(uint32_t interfaceNum, uint32_t altSetting) {
  if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
  return interfaceNum == 0 && altSetting == 0 ? kSuccess : FromLibusb(LIBUSB_ERROR_NOT_FOUND);
}

Status SimDevice::Control(const uint8_t* setup, uint8_t* data, uint32_t length, uint32_t* transferred, uint32_t) {
  if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
  if (!controlled) return kInvalidHandle;
  const auto fault = Bus::Instance().NextTransfer(Bus::TransferKind::Control);
  if (fault == Bus::TransferFault::Detach) return Unplug();
  if (setup[0] & 0x80) return FromLibusb(LIBUSB_ERROR_PIPE);  // the analyser has no IN requests
  if (!analyser_->Control(setup, data, length, fault == Bus::TransferFault::Stall))
    return FromLibusb(LIBUSB_ERROR_PIPE);
  *transferred = length;
  return kSuccess;
}

Status SimDevice::Bulk(uint32_t pipe, bool read, uint8_t* data, uint32_t length, uint32_t* transferred, uint32_t) {
  if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
  if (!controlled) return kInvalidHandle;
  const auto fault = Bus::Instance().NextTransfer(read ? Bus::TransferKind::BulkIn : Bus::TransferKind::BulkOut);
  if (fault == Bus::TransferFault::Detach) return Unplug();
  sim::Analyser::BulkResult r;
  if (read) {
    if (fault == Bus::TransferFault::Stall) return FromLibusb(LIBUSB_ERROR_PIPE);
    const uint32_t want = fault == Bus::TransferFault::Short ? length / 2 : length;
    r = analyser_->BulkIn(pipe, data, want, transferred);
    // The analyser sent the bytes; the host saw them damaged.
    if (fault == Bus::TransferFault::Fail) return FromLibusb(LIBUSB_ERROR_IO);
  } else {
    r = analyser_->BulkOut(pipe, data, length);
    if (r == sim::Analyser::BulkResult::Ok) *transferred = length;
  }
  switch (r) {
    case sim::Analyser::BulkResult::Ok: return kSuccess;
    // Nothing to send: the analyser would NAK until the time-out; the
    // simulation reports the time-out at once.
    case sim::Analyser::BulkResult::Empty: return FromLibusb(LIBUSB_ERROR_TIMEOUT);
    default: return FromLibusb(LIBUSB_ERROR_NOT_FOUND);
  }
}

Status SimDevice::ResetPipe(uint32_t pipe) {
  if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
  if (!controlled) return kInvalidHandle;
  return pipe == 0 || pipe == sim::kPipeIn || pipe == sim::kPipeOut ? kSuccess : FromLibusb(LIBUSB_ERROR_NOT_FOUND);
}

}  // namespace

std::unique_ptr<Driver> OpenSimDriver(const std::vector<MatchRecord>& match, const EventTable& events, Status* status) {
  *status = kSuccess;
  return std::make_unique<SimDriver>(match, events);
}

}  // namespace zorvane::kit
