// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/emulated/emulated_analyser.h"

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "simulator/protocol.h"
#include "simulator/sim_bus.h"

namespace zorvane::emulated {
namespace {

using sim::Bus;

// Device descriptor, then configuration 1 with interface 0 (vendor class)
// and its two bulk endpoints of 512 bytes: IN 0x86 and OUT 0x02.
constexpr char kDescriptors[] =
    "120100020000004007474321000100000001"  // device: USB 2.0, EP0 64 bytes, 4707:2143, no strings
    "090220000101008032"                    // configuration 1: 32 bytes in all, one interface
    "0904000002ff000000"                    // interface 0, alternate 0: two endpoints, vendor class
    "07058602000200"                        // endpoint 0x86, bulk IN, 512 bytes
    "07050202000200";                       // endpoint 0x02, bulk OUT, 512 bytes

// Answers the usbfs ioctls that libusb issues on mock device nodes and turns its URBs into calls
// on a simulated analyser. OnIoctl finds the caller's Client under the device's lock and passes
// the request to Handle; Submit runs a transfer at once and queues its URB in done, or in flying
// when the analyser has nothing to send. A reap takes from done, while a discard or an unplug
// moves URBs from flying to done. Both lists own a reference to their URBs. EmulatedBus owns the
// test bed and the devices on it.
struct Client {
  bool claimed = false;
  bool gone = false;                       // the device was unplugged while it was open
  std::deque<UMockdevIoctlData*> done;     // completed, waiting to be reaped
  std::vector<UMockdevIoctlData*> flying;  // submitted, not completed (a NAKing IN pipe)
};

}  // namespace

// One USB device with its node, its ioctl handler and the state of each client that has it open.
// mutex_ guards clients_ and claimedElsewhere_; removal events are sent with it released.
class EmulatedDevice {
 public:
  // The ioctl handler is attached before the device record is added, so the node can already
  // answer when the add event makes libusb open it. Each device sits alone on its own bus: index 0
  // becomes /dev/bus/usb/001/001.
  EmulatedDevice(UMockdevTestbed* testbed, size_t index, std::shared_ptr<sim::Analyser> analyser)
      : testbed_(testbed), analyser_(std::move(analyser)) {
    const unsigned bus = unsigned(index) + 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "/dev/bus/usb/%03u/001", bus);
    devnode_ = buf;
    std::snprintf(buf, sizeof buf, "/sys/devices/usb%u", bus);
    syspath_ = buf;
    handler_ = umockdev_ioctl_base_new();
    g_signal_connect_after(handler_, "handle-ioctl", G_CALLBACK(&EmulatedDevice::OnIoctl), this);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed_, devnode_.c_str(), handler_, &error)) Fail("attach_ioctl", error);
    char record[1024];
    // The bus number must agree in all five places, as libusb builds the node's path from the bus
    // and device numbers. The doubled backslashes leave an escaped line end in the record for each
    // sysfs value, and H: gives a binary attribute as hex.
    std::snprintf(record, sizeof record,
                  "P: /devices/usb%u\n"
                  "N: bus/usb/%03u/001\n"
                  "E: SUBSYSTEM=usb\nE: DRIVER=usb\nE: DEVTYPE=usb_device\n"
                  "E: BUSNUM=%03u\nE: DEVNUM=001\nE: DEVNAME=/dev/bus/usb/%03u/001\n"
                  "A: bConfigurationValue=1\\n\nA: busnum=%u\\n\nA: devnum=1\\n\nA: speed=480\\n\n"
                  "A: idVendor=4707\\n\nA: idProduct=2143\\n\n"
                  "H: descriptors=%s\n",
                  bus, bus, bus, bus, bus, kDescriptors);
    if (!umockdev_testbed_add_from_string(testbed_, record, &error)) Fail("add_from_string", error);
  }

  ~EmulatedDevice() {
    // The node is detached from the handler before the lists that OnIoctl works on are emptied.
    umockdev_testbed_detach_ioctl(testbed_, devnode_.c_str(), nullptr);
    std::lock_guard lock(mutex_);
    for (auto& [client, c] : clients_) {
      Drop(c);
      g_object_unref(client);
    }
    g_object_unref(handler_);
  }

  void Unplug() {
    {
      std::lock_guard lock(mutex_);
      UnplugLocked();
    }
    // Sent after the lock is released: whoever reacts to the event may issue ioctls on the node,
    // and OnIoctl takes the same mutex.
    umockdev_testbed_uevent(testbed_, syspath_.c_str(), "remove");
  }

  // Affects later claims only; a client that already holds the interface keeps it.
  void SetClaimedElsewhere(bool claimed) {
    std::lock_guard lock(mutex_);
    claimedElsewhere_ = claimed;
  }

 private:
  // The message is copied into the exception's text before the GError is freed. A call that failed
  // without setting an error is reported as "failed".
  [[noreturn]] static void Fail(const char* what, GError* error) {
    std::string text = std::string("umockdev ") + what + ": " + (error ? error->message : "failed");
    if (error) g_error_free(error);
    throw std::runtime_error(text);
  }

  // Gives back the references both lists hold. Clearing them keeps a second Drop from releasing an
  // URB twice.
  static void Drop(Client& c) {
    for (auto* u : c.done) umockdev_ioctl_data_unref(u);
    for (auto* u : c.flying) umockdev_ioctl_data_unref(u);
    c.done.clear();
    c.flying.clear();
  }

  // Every open client loses the device; URBs in flight end as the kernel
  // ends them on a disconnect.
  void UnplugLocked() {
    for (auto& [client, c] : clients_) {
      // Stays set for this client for good; a program that opens the node afresh gets a new Client
      // with gone false.
      c.gone = true;
      c.claimed = false;
      for (auto* u : c.flying) {
        auto* urb = reinterpret_cast<usbdevfs_urb*>(u->data);
        urb->status = -ESHUTDOWN;
        urb->actual_length = 0;
        // Moved, not dropped: reaps are served from done even when the device is gone, so the host
        // gets each URB back before it sees ENODEV.
        c.done.push_back(u);
      }
      c.flying.clear();
    }
  }

  // Forgets the clients whose device file was closed. Each known client is
  // referenced, so a new client never takes over an old one's address.
  void Prune() {
    for (auto it = clients_.begin(); it != clients_.end();) {
      if (umockdev_ioctl_client_get_connected(it->first)) {
        ++it;
        continue;
      }
      Drop(it->second);
      g_object_unref(it->first);
      it = clients_.erase(it);
    }
  }

  // A client not seen before starts unclaimed with empty lists. The reference taken here is given
  // back by Prune or the destructor. std::map keeps its elements in place when others are added,
  // so the returned reference stays good while the request is handled.
  Client& Known(UMockdevIoctlClient* client) {
    auto it = clients_.find(client);
    if (it == clients_.end()) {
      g_object_ref(client);
      it = clients_.emplace(client, Client{}).first;
    }
    return it->second;
  }

  // Pruning comes before the lookup, or the claim of a program that has closed the device would
  // still make ClaimedByOther answer EBUSY. An unplug caused by the request is only noted under
  // the lock and announced after it.
  static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, EmulatedDevice* self) {
    bool unplug = false;
    gboolean handled;
    {
      std::lock_guard lock(self->mutex_);
      self->Prune();
      handled = self->Handle(client, self->Known(client), &unplug);
    }
    if (unplug) umockdev_testbed_uevent(self->testbed_, self->syspath_.c_str(), "remove");
    return handled;
  }

  // The caller's own claim does not count, so claiming twice succeeds.
  bool ClaimedByOther(UMockdevIoctlClient* client) const {
    if (claimedElsewhere_) return true;
    for (const auto& [other, c] : clients_)
      if (other != client && c.claimed) return true;
    return false;
  }

  // Two switches split the requests. The capability query, reaping and discarding work even after
  // an unplug, as the reap-after-disconnect capability promises; the others first meet the check
  // on gone. TRUE means that the request was answered, FALSE that it is not handled here.
  gboolean Handle(UMockdevIoctlClient* client, Client& c, bool* unplug) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    // The argument of a pointer request holds the pointer: its target is
    // read through resolve.
    auto u32 = [&]() {
      UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned), nullptr);
      // An unreadable target gives ~0u, which is neither interface 0 nor a known endpoint, so the
      // request ends in ENOENT.
      const unsigned v = d ? *reinterpret_cast<const unsigned*>(d->data) : ~0u;
      if (d) umockdev_ioctl_data_unref(d);
      return v;
    };
    auto done = [&](long res, int err) {
      umockdev_ioctl_client_complete(client, res, err);
      return TRUE;
    };
    switch (request) {
      case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), nullptr);
        *reinterpret_cast<uint32_t*>(d->data) = USBDEVFS_CAP_BULK_SCATTER_GATHER | USBDEVFS_CAP_BULK_CONTINUATION |
                                                USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_ZERO_PACKET |
                                                USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
        umockdev_ioctl_data_unref(d);
        return done(0, 0);
      }
      case USBDEVFS_REAPURB:
      case USBDEVFS_REAPURBNDELAY: {
        // REAPURB would block in the kernel; here it gets the same immediate answer as the NDELAY
        // form. ENODEV comes only once the finished URBs have been handed out.
        if (c.done.empty()) return done(-1, c.gone ? ENODEV : EAGAIN);
        UMockdevIoctlData* urb = c.done.front();
        c.done.pop_front();
        UMockdevIoctlData* ptr = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
        // Hands the host the address it submitted, not that of the local copy: libusb recognises
        // its transfer by this pointer.
        umockdev_ioctl_data_set_ptr(ptr, 0, urb);
        umockdev_ioctl_data_unref(ptr);
        umockdev_ioctl_data_unref(urb);
        return done(0, 0);
      }
      case USBDEVFS_DISCARDURB: {
        // The argument is the URB's address in the host's memory, so it is compared with
        // client_addr and not followed.
        const auto addr = reinterpret_cast<gulong>(*reinterpret_cast<void**>(arg->data));
        auto it = std::find_if(c.flying.begin(), c.flying.end(),
                               [&](UMockdevIoctlData* u) { return u->client_addr == addr; });
        // An URB that has already completed is no longer in flying. It gets EINVAL, as from usbfs,
        // and the host still finds it by reaping.
        if (it == c.flying.end()) return done(-1, EINVAL);
        reinterpret_cast<usbdevfs_urb*>((*it)->data)->status = -ENOENT;
        // A discarded URB is still owed to the host: it is reaped like the others, with -ENOENT
        // marking it as cancelled.
        c.done.push_back(*it);
        c.flying.erase(it);
        return done(0, 0);
      }
      default: break;
    }
    if (c.gone) return done(-1, ENODEV);
    switch (request) {
      case USBDEVFS_CLAIMINTERFACE:
      case USBDEVFS_DISCONNECT_CLAIM: {
        const unsigned iface = u32();
        if (iface != 0) return done(-1, ENOENT);
        if (ClaimedByOther(client)) return done(-1, EBUSY);
        c.claimed = true;
        return done(0, 0);
      }
      case USBDEVFS_RELEASEINTERFACE: c.claimed = false; return done(0, 0);
      case USBDEVFS_GETDRIVER: return done(-1, ENODATA);  // no kernel driver on the analyser
      case USBDEVFS_IOCTL: return done(-1, ENODATA);      // (re)connecting a kernel driver: there is none
      case USBDEVFS_CLEAR_HALT:
      case USBDEVFS_RESETEP: {
        const unsigned ep = u32();
        return ep == 0 || ep == sim::kPipeIn || ep == sim::kPipeOut ? done(0, 0) : done(-1, ENOENT);
      }
      case USBDEVFS_SUBMITURB: return Submit(client, c, arg, unplug);
      default: return FALSE;
    }
  }

  // Fails in two ways: reject fails the ioctl itself, so nothing is left to reap, while complete
  // accepts the URB and puts a USB error into its status. On every path the reference to urbData
  // ends up in one place, released by reject or kept in done or flying.
  gboolean Submit(UMockdevIoctlClient* client, Client& c, UMockdevIoctlData* arg, bool* unplug) {
    UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
    uint8_t* buffer = nullptr;
    if (urb->buffer_length > 0) {
      UMockdevIoctlData* b = umockdev_ioctl_data_resolve(urbData, G_STRUCT_OFFSET(usbdevfs_urb, buffer),
                                                         size_t(urb->buffer_length), nullptr);
      buffer = b->data;
      umockdev_ioctl_data_unref(b);  // urbData keeps it
    }
    const uint32_t length = uint32_t(urb->buffer_length);
    urb->actual_length = 0;
    urb->status = 0;
    auto reject = [&](int err) {
      umockdev_ioctl_data_unref(urbData);
      umockdev_ioctl_client_complete(client, -1, err);
      return TRUE;
    };
    auto complete = [&](int status, uint32_t actual) {
      urb->status = status;
      urb->actual_length = int(actual);
      c.done.push_back(urbData);
      umockdev_ioctl_client_complete(client, 0, 0);
      return TRUE;
    };
    // The checks on claim, length, type and endpoint come before NextTransfer, so an URB refused
    // by them never asks sim::Bus for a fault.
    if (!c.claimed && urb->type != USBDEVFS_URB_TYPE_CONTROL) return reject(EINVAL);

    if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
      // usbfs puts the 8-byte setup packet ahead of the data. A 10-byte buffer thus carries 2
      // bytes, and actual_length reports those 2.
      if (length < 8) return reject(EINVAL);
      const auto fault = Bus::Instance().NextTransfer(Bus::TransferKind::Control);
      if (fault == Bus::TransferFault::Detach) {
        // OnIoctl already holds the lock, hence the Locked form; it also sends the event once
        // *unplug is set. This URB is not in flying yet, so it is rejected instead of ended with
        // the others.
        UnplugLocked();
        *unplug = true;
        return reject(ENODEV);
      }
      if (buffer[0] & 0x80) return complete(-EPIPE, 0);  // the analyser has no IN requests
      // The stall is handed to the analyser together with the request, unlike on bulk IN, where it
      // is answered before the analyser is asked.
      const bool ok = analyser_->Control(buffer, buffer + 8, length - 8, fault == Bus::TransferFault::Stall);
      return ok ? complete(0, length - 8) : complete(-EPIPE, 0);
    }
    if (urb->type != USBDEVFS_URB_TYPE_BULK) return reject(EINVAL);
    const uint32_t ep = urb->endpoint;
    if (ep != sim::kPipeIn && ep != sim::kPipeOut) return reject(ENOENT);  // no such endpoint
    // Bit 7 of an endpoint address is the direction, set in 0x86 and clear in 0x02.
    const bool in = (ep & 0x80) != 0;
    const auto fault = Bus::Instance().NextTransfer(in ? Bus::TransferKind::BulkIn : Bus::TransferKind::BulkOut);
    if (fault == Bus::TransferFault::Detach) {
      UnplugLocked();
      *unplug = true;
      return reject(ENODEV);
    }
    if (!in) {
      const auto r = analyser_->BulkOut(ep, buffer, length);
      return r == sim::Analyser::BulkResult::Ok ? complete(0, length) : complete(-EPIPE, 0);
    }
    if (fault == Bus::TransferFault::Stall) return complete(-EPIPE, 0);
    uint32_t n = 0;
    // A short transfer asks for half, 256 bytes of 512, and still completes with status 0; the
    // host can tell only by the count.
    const uint32_t want = fault == Bus::TransferFault::Short ? length / 2 : length;
    const auto r = analyser_->BulkIn(ep, buffer, want, &n);
    if (r == sim::Analyser::BulkResult::Empty) {
      // Nothing to send: the analyser NAKs until the host gives up and
      // discards the URB.
      c.flying.push_back(urbData);
      // The submit succeeds although the URB is unfinished. Nothing here retries it, so reaps give
      // EAGAIN until a discard or an unplug moves it to done.
      umockdev_ioctl_client_complete(client, 0, 0);
      return TRUE;
    }
    // The analyser sent the bytes; the host saw them damaged.
    if (fault == Bus::TransferFault::Fail) return complete(-EPROTO, 0);
    return complete(0, n);
  }

  UMockdevTestbed* const testbed_;
  const std::shared_ptr<sim::Analyser> analyser_;
  std::string devnode_, syspath_;
  UMockdevIoctlBase* handler_ = nullptr;
  std::mutex mutex_;
  std::map<UMockdevIoctlClient*, Client> clients_;
  bool claimedElsewhere_ = false;
};

// Keeps the umockdev types out of the header. analysers remembers what was plugged in, for
// PlugBusAnalysers to skip.
struct EmulatedBus::Impl {
  UMockdevTestbed* testbed = nullptr;
  std::vector<std::shared_ptr<sim::Analyser>> analysers;
};

EmulatedBus::EmulatedBus() : impl_(std::make_unique<Impl>()) {
  if (!Available()) throw std::runtime_error("the emulated analyser needs libumockdev-preload (umockdev-wrapper)");
  impl_->testbed = umockdev_testbed_new();
}

EmulatedBus::~EmulatedBus() {
  // The devices go first, since their destructors detach from the test bed and need it alive.
  devices_.clear();
  g_object_unref(impl_->testbed);
}

bool EmulatedBus::Available() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "libumockdev-preload");
}

// The new index is the count before the device is added. devices_ does not shrink while the bus
// lives, so an index stays good after Unplug.
size_t EmulatedBus::Plug(std::shared_ptr<sim::Analyser> analyser) {
  impl_->analysers.push_back(analyser);
  devices_.push_back(std::make_unique<EmulatedDevice>(impl_->testbed, devices_.size(), std::move(analyser)));
  return devices_.size() - 1;
}

void EmulatedBus::PlugBusAnalysers() {
  // Analysers are compared by pointer, so a second call plugs in only those added since. One that
  // was unplugged is still listed and does not come back.
  for (auto& a : Bus::Instance().Analysers())
    if (std::find(impl_->analysers.begin(), impl_->analysers.end(), a) == impl_->analysers.end()) Plug(a);
}

// at() throws std::out_of_range for an index that Plug never returned.
void EmulatedBus::Unplug(size_t i) { devices_.at(i)->Unplug(); }

void EmulatedBus::SetClaimedElsewhere(size_t i, bool claimed) { devices_.at(i)->SetClaimedElsewhere(claimed); }

}  // namespace zorvane::emulated
