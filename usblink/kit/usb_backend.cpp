// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The libusb backend: one libusb context per kit opening; a thread of the
// kit runs libusb's events and reports the analysers that hot plug (with
// enumeration of those already present) or, where hot plug is not
// supported, a scan of the device list finds.
#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "usblink/kit/backend.h"

namespace zorvane::kit {
namespace {

// The interface the analyser's pipes live on.
constexpr int kInterface = 0;

// Device information of `alt` of interface 0 of the active configuration.
Status ReadInfo(libusb_device* dev, int alt, DeviceInfo& out) {
  libusb_device_descriptor dd;
  if (int r = libusb_get_device_descriptor(dev, &dd); r < 0) return FromLibusb(r);
  // Starts from an empty record, so pipes left from an earlier description do not mix with the new
  // ones.
  out = DeviceInfo{};
  out.vendorId = dd.idVendor;
  out.productId = dd.idProduct;
  out.deviceClass = dd.bDeviceClass;
  out.deviceSubClass = dd.bDeviceSubClass;
  libusb_config_descriptor* cfg = nullptr;
  // libusb answers this from descriptors it already holds, so the device need not be open; Arrive
  // relies on that.
  if (int r = libusb_get_active_config_descriptor(dev, &cfg); r < 0) return FromLibusb(r);
  // Stays "not found" unless the loops meet interface 0 with the wanted alternate setting.
  Status status = FromLibusb(LIBUSB_ERROR_NOT_FOUND);
  for (int i = 0; i < cfg->bNumInterfaces; ++i) {
    const libusb_interface& itf = cfg->interface[i];
    for (int a = 0; a < itf.num_altsetting; ++a) {
      const libusb_interface_descriptor& d = itf.altsetting[a];
      if (d.bInterfaceNumber != kInterface || d.bAlternateSetting != alt) continue;
      AltSetting& s = out.active;
      s.interfaceNumber = d.bInterfaceNumber;
      s.alternateSetting = d.bAlternateSetting;
      s.numEndpoints = d.bNumEndpoints;
      s.interfaceClass = d.bInterfaceClass;
      s.interfaceSubClass = d.bInterfaceSubClass;
      s.interfaceProtocol = d.bInterfaceProtocol;
      for (int e = 0; e < d.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = d.endpoint[e];
        // The low two bits of bmAttributes are the transfer type, numbered as in PipeType: 2 is
        // Bulk. Bit 7 of the address marks an IN endpoint, so 0x86 is in and 0x02 is out.
        s.pipes.push_back({ep.bEndpointAddress, PipeType(ep.bmAttributes & 3), ep.wMaxPacketSize,
                           (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0});
      }
      status = kSuccess;
    }
  }
  libusb_free_config_descriptor(cfg);
  return status;
}

// Holds its own reference to the libusb device and owns the open handle with interface 0 claimed.
// The object outlives an unplug or a rejection and goes only with its driver, so a DeviceHandle
// stays a valid pointer until Uninit.
class UsbDevice : public Device {
 public:
  UsbDevice(libusb_device* dev, libusb_device_handle* handle, DeviceInfo info)
      : dev_(libusb_ref_device(dev)), handle_(handle), info_(std::move(info)) {}
  ~UsbDevice() override {
    Close();
    libusb_unref_device(dev_);
  }
  libusb_device* Raw() const { return dev_; }
  // May be called twice: Arrive closes a rejected device, and the destructor then finds no handle.
  void Close() {
    if (!handle_) return;
    libusb_release_interface(handle_, kInterface);
    libusb_close(handle_);
    handle_ = nullptr;
  }

  Status Info(DeviceInfo& out) override {
    if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
    // Answers from the stored description without asking the device; the lock keeps SetInterface
    // from replacing it during the copy.
    std::lock_guard lock(mutex_);
    out = info_;
    return kSuccess;
  }
  Status SetInterface(uint32_t interfaceNum, uint32_t altSetting) override {
    if (Status s = Usable()) return s;
    // An alternate setting number is one byte in the descriptor, so nothing above 255 can exist.
    if (interfaceNum != kInterface || altSetting > 255) return FromLibusb(LIBUSB_ERROR_NOT_FOUND);
    if (int r = libusb_set_interface_alt_setting(handle_, int(interfaceNum), int(altSetting)); r < 0)
      return FromLibusb(r);
    // Another setting can have other endpoints, so the description is read anew. It goes to a
    // local first, and info_ changes only once the reading has succeeded.
    DeviceInfo info;
    if (Status s = ReadInfo(dev_, int(altSetting), info)) return s;
    std::lock_guard lock(mutex_);
    info_ = std::move(info);
    return kSuccess;
  }
  Status Control(const uint8_t* setup, uint8_t* data, uint32_t length, uint32_t* transferred,
                 uint32_t timeoutMs) override {
    if (Status s = Usable()) return s;
    // libusb takes the setup fields apart and in host order, so wValue and wIndex are put together
    // from their little-endian bytes: 0x34, 0x12 become 0x1234.
    const int r = libusb_control_transfer(handle_, setup[0], setup[1], uint16_t(setup[2] | (setup[3] << 8)),
                                          uint16_t(setup[4] | (setup[5] << 8)), data, uint16_t(length), timeoutMs);
    // A result of 0 or more is the byte count. It can be below length and still return kSuccess,
    // so the caller has to compare transferred.
    if (r < 0) return FromLibusb(r);
    *transferred = uint32_t(r);
    return kSuccess;
  }
  // kit::Transfer has checked that `read` matches the pipe's direction.
  Status Bulk(uint32_t pipe, bool /*read*/, uint8_t* data, uint32_t length, uint32_t* transferred,
              uint32_t timeoutMs) override {
    if (Status s = Usable()) return s;
    // libusb takes the length as an int; a larger value would turn negative in the cast.
    if (length > uint32_t(INT_MAX)) return kInvalidParameter;
    int n = 0;
    // n is stored even when the call fails, because a transfer that times out may already have
    // moved some bytes. A timeoutMs of 0 means no limit to libusb.
    const int r = libusb_bulk_transfer(handle_, uint8_t(pipe), data, int(length), &n, timeoutMs);
    *transferred = uint32_t(n);
    return FromLibusb(r);
  }
  Status ResetPipe(uint32_t pipe) override {
    if (Status s = Usable()) return s;
    // Checked before the cast, which would turn 0x182 into the valid-looking 0x82.
    if (pipe > 0xFF) return kInvalidParameter;
    return FromLibusb(libusb_clear_halt(handle_, uint8_t(pipe)));
  }

  // Both flags are atomic because the kit's thread sets them while a calling thread tests them in
  // Usable.
  std::atomic<bool> gone{false};
  std::atomic<bool> controlled{false};

 private:
  Status Usable() const {
    // Tested first, so an unplugged device reports "no device" rather than an invalid handle.
    if (gone) return FromLibusb(LIBUSB_ERROR_NO_DEVICE);
    return controlled && handle_ ? kSuccess : kInvalidHandle;
  }
  libusb_device* dev_;
  libusb_device_handle* handle_;
  std::mutex mutex_;
  DeviceInfo info_;
};

// The kit's thread does all the device work: libusb's callback or Scan queues arrivals and
// departures, and Process then opens devices and calls the event table. The calling thread only
// starts the thread, waits for the first round and ends it.
class UsbDriver : public Driver {
 public:
  UsbDriver(libusb_context* ctx, const std::vector<MatchRecord>& match, const EventTable& events)
      : ctx_(ctx), match_(match), events_(events) {
    // Started in the body, when every member the thread uses has been constructed.
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    // Run sets ready_ after its first Process, so the devices already present have been offered by
    // the time Init returns.
    cv_.wait(lock, [&] { return ready_; });
  }
  ~UsbDriver() override {
    // Set before the interrupt, so the thread sees it when it wakes from its event wait.
    stop_ = true;
    libusb_interrupt_event_handler(ctx_);
    thread_.join();
    // With the thread joined, nothing else touches the list. The handles must be closed and the
    // references dropped before libusb_exit ends their context.
    devices_.clear();
    // Events queued but never processed still hold the reference Queue took.
    for (auto& p : pending_) libusb_unref_device(p.first);
    libusb_exit(ctx_);
  }

 private:
  static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* dev, libusb_hotplug_event event, void* self) {
    static_cast<UsbDriver*>(self)->Queue(dev, event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    // Zero keeps the callback registered; any other value would make libusb remove it.
    return 0;
  }
  void Queue(libusb_device* dev, bool arrived) {
    std::lock_guard lock(mutex_);
    // The reference keeps the device valid until Process has dealt with it, by which time libusb's
    // callback or the scanned list may be gone.
    pending_.emplace_back(libusb_ref_device(dev), arrived);
  }

  void Run() {
    const bool hotplug = libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
    if (hotplug) {
      // Registered here so that the enumeration of present devices, like
      // every later event, is reported on this thread.
      for (const MatchRecord& m : match_) {
        libusb_hotplug_callback_handle h;
        // With the enumerate flag libusb calls OnHotplug for present devices before this returns,
        // so they are queued ahead of the first Process. Only the ids are filtered here; Arrive
        // checks the full record. A device that fits two records is queued twice, and Arrive drops
        // the second.
        if (libusb_hotplug_register_callback(
                ctx_, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, LIBUSB_HOTPLUG_ENUMERATE,
                m.vendorId ? m.vendorId : LIBUSB_HOTPLUG_MATCH_ANY,
                m.productId ? m.productId : LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, OnHotplug, this,
                &h) == LIBUSB_SUCCESS)
          callbacks_.push_back(h);
      }
    } else {
      Scan();
    }
    Process();
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    cv_.notify_all();
    while (!stop_) {
      timeval tv{0, 100'000};
      // Returns after 100 ms at the latest, which also sets the pace of Scan where there is no hot
      // plug: about ten times a second.
      libusb_handle_events_timeout_completed(ctx_, &tv, nullptr);
      if (!hotplug) Scan();
      Process();
    }
    for (auto h : callbacks_) libusb_hotplug_deregister_callback(ctx_, h);
  }

  // Without hot plug: compares the device list with the devices known.
  void Scan() {
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(ctx_, &list);
    // Without a list nothing is concluded; an empty one would make every known device look
    // unplugged.
    if (n < 0) return;
    std::vector<libusb_device*> present;
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor dd;
      if (libusb_get_device_descriptor(list[i], &dd) < 0) continue;
      DeviceInfo info;
      info.vendorId = dd.idVendor;
      info.productId = dd.idProduct;
      const bool wanted = std::any_of(match_.begin(), match_.end(), [&](const MatchRecord& m) {
        return (!m.vendorId || m.vendorId == dd.idVendor) && (!m.productId || m.productId == dd.idProduct);
      });
      if (!wanted) continue;
      present.push_back(list[i]);
      // A device that could not be opened or claimed is not in devices_, so each scan queues it
      // again and Arrive gets another try.
      if (!Known(list[i])) Queue(list[i], true);
    }
    // Comparing pointers works because each UsbDevice holds a reference: libusb keeps the same
    // object for a device that stays plugged in.
    for (auto& d : devices_)
      if (!d->gone && std::find(present.begin(), present.end(), d->Raw()) == present.end()) Queue(d->Raw(), false);
    libusb_free_device_list(list, 1);
  }
  bool Known(libusb_device* dev) const {
    // Entries marked gone do not count, so a device that comes back is treated as new.
    return std::any_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d->Raw() == dev && !d->gone; });
  }

  void Process() {
    std::vector<std::pair<libusb_device*, bool>> work;
    {
      std::lock_guard lock(mutex_);
      // Taken out in one step so that the mutex is not held while devices are opened and callbacks
      // run.
      work.swap(pending_);
    }
    for (auto& [dev, arrived] : work) {
      if (arrived) Arrive(dev);
      else Leave(dev);
      // Drops Queue's reference; an accepted or rejected UsbDevice keeps its own.
      libusb_unref_device(dev);
    }
  }

  void Arrive(libusb_device* dev) {
    if (Known(dev)) return;  // enumerated and reported by an arrival both
    DeviceInfo info;
    // Checked before opening, so devices that do not match are never opened or claimed.
    if (ReadInfo(dev, 0, info) != kSuccess || !Matches(match_, info)) return;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(dev, &handle) < 0) return;  // e.g. no permission: see contrib/70-zorvane.rules
    // The result is not needed: where the platform cannot detach kernel drivers, the claim below
    // decides.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    if (libusb_claim_interface(handle, kInterface) < 0) {
      libusb_close(handle);
      return;
    }
    auto d = std::make_unique<UsbDevice>(dev, handle, info);
    UsbDevice* raw = d.get();
    // Stored before the offer, so the handle has an owner whatever the callback does. The list
    // holds pointers, so its growth does not move the device.
    devices_.push_back(std::move(d));
    // Usable from the moment it is offered: the callback hands it to the
    // caller (and wakes it) before it returns its decision.
    raw->controlled = true;
    // A rejected device is closed but stays in the list, so Known keeps it from being offered
    // again while it is plugged in.
    if (!events_.attach(raw, &info, events_.userData)) {
      raw->controlled = false;
      raw->Close();
    }
  }

  void Leave(libusb_device* dev) {
    for (auto& d : devices_) {
      if (d->Raw() != dev || d->gone) continue;
      // Set before the callback, so new transfers already fail by the time the detach is reported.
      // A rejected device gets no detach.
      d->gone = true;
      if (d->controlled && events_.detach) events_.detach(d.get(), events_.userData);
    }
  }

  libusb_context* const ctx_;
  const std::vector<MatchRecord> match_;
  const EventTable events_;
  std::mutex mutex_;  // pending_ and ready_
  std::condition_variable cv_;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::vector<std::pair<libusb_device*, bool>> pending_;
  std::vector<std::unique_ptr<UsbDevice>> devices_;  // the kit's thread only, until it ends
  std::vector<libusb_hotplug_callback_handle> callbacks_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Driver> OpenUsbDriver(const std::vector<MatchRecord>& match, const EventTable& events, Status* status) {
  libusb_context* ctx = nullptr;
  if (int r = libusb_init(&ctx); r < 0) {
    *status = FromLibusb(r);
    return nullptr;
  }
  *status = kSuccess;
  try {
    return std::make_unique<UsbDriver>(ctx, match, events);
  } catch (...) {  // e.g. the kit's thread could not start
    // When the constructor throws, the destructor that would end the context does not run, so it
    // is ended here.
    libusb_exit(ctx);
    throw;
  }
}

}  // namespace zorvane::kit
