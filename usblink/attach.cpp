// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "usblink/attach.h"

#include <atomic>

#include "usblink/trace.h"

namespace zorvane {
namespace {
// 0 means that no override is set.
std::atomic<uint32_t> g_transferTimeoutMs{0};
}  // namespace

uint32_t TransferTimeoutMs() {
  // Loaded once, so a concurrent reset to 0 cannot slip in between the test and the return.
  const uint32_t ms = g_transferTimeoutMs.load();
  return ms ? ms : kTransferTimeoutMs;
}

void SetTransferTimeoutMs(uint32_t ms) { g_transferTimeoutMs = ms; }

namespace {
std::atomic<KitOpenedHook> g_kitOpened{nullptr};
std::atomic<void*> g_kitOpenedContext{nullptr};
}  // namespace

// The context is stored before the hook, and Open loads them in the opposite order, so an Open
// that sees this hook does not pair it with an older context.
void SetKitOpenedHook(KitOpenedHook hook, void* context) {
  g_kitOpenedContext = context;
  g_kitOpened = hook;
}

// Called by the kit for a matching device; the result says whether this program takes it. The
// first device wins: while a handle is held, another one is refused.
bool DeviceAttach(kit::DeviceHandle device, const kit::DeviceInfo* info, void* userData) {
  auto* ctx = static_cast<AttachContext*>(userData);
  TraceLog("DeviceAttach: Received attach for vendor id $%x, product id $%x, interface %d, device handle $%p",
           info->vendorId, info->productId, info->active.interfaceNumber, static_cast<void*>(device));
  bool accept = false;
  {
    std::lock_guard lock(ctx->Mutex);
    if (ctx->DeviceHandle) {
      TraceLog(
          "DeviceAttach: Previous attach already accepted control of the device - "
          "control is rejected because only one device control is supported");
      ctx->AttachStatus = kit::kAlreadyAccepted;
    } else {
      ctx->DeviceHandle = device;
      accept = true;
      // With alternate setting 0 no request is sent and AttachStatus stays as it was.
      if (ctx->AltSetting) {
        const kit::Status s = kit::SetInterface(device, ctx->InterfaceNum, ctx->AltSetting);
        ctx->AttachStatus = s;
        if (s) {
          TraceLog("DeviceAttach: WDU_SetInterface failed (num. %d, alternate %d) device $%p: error $%x (\"%s\")",
                   int(ctx->InterfaceNum), int(ctx->AltSetting), static_cast<void*>(device), s, kit::StatusText(s));
          // Gives the slot back, so that a later attach can still be accepted.
          ctx->DeviceHandle = nullptr;
          accept = false;
        }
      }
    }
  }
  TraceLog(accept ? "Device Attach: Accepting control of the device" : "DeviceAttach: Rejecting control of the device");
  // Signalled on refusal too, so Open wakes at once and reads AttachStatus instead of waiting for
  // its timeout. The mutex is already released, as Open takes it next.
  kit::EventSignal(ctx->AttachEvent);
  return accept;
}

void DeviceDetach(kit::DeviceHandle device, void* userData) {
  auto* ctx = static_cast<AttachContext*>(userData);
  TraceLog("DeviceDetach: received detach for device handle $%p", static_cast<void*>(device));
  std::lock_guard lock(ctx->Mutex);
  // The detach of a refused device must not clear the handle of the accepted one.
  if (ctx->DeviceHandle == device) ctx->DeviceHandle = nullptr;
}

// The event has to exist before Init, because the attach callback signals it. A failure part way
// just returns false and leaves the cleanup to the destructor, so handles whose creation failed
// are set to null.
bool KitCall::Open() {
  if (!kit::DriverName("windrvr6")) return false;
  if (kit::EventCreate(&ctx_.AttachEvent) != kit::kSuccess) {
    ctx_.AttachEvent = nullptr;
    return false;
  }
  kit::MatchRecord match;
  match.vendorId = kAnalyserVendorId;
  match.productId = kAnalyserProductId;
  kit::EventTable events;
  events.attach = DeviceAttach;
  events.detach = DeviceDetach;
  // The callbacks work on this object's own context, so it must stay at its address until Uninit.
  events.userData = &ctx_;
  if (kit::Init(&driver_, &match, 1, &events, 1) != kit::kSuccess) {
    driver_ = nullptr;
    return false;
  }
  if (const KitOpenedHook hook = g_kitOpened.load()) hook(g_kitOpenedContext.load());
  if (kit::EventWait(ctx_.AttachEvent, kAttachWaitSeconds) != kit::kSuccess) return false;
  // A detach may change the handle while it is read here.
  std::lock_guard lock(ctx_.Mutex);
  if (ctx_.AttachStatus != 0) return false;
  // A device that detached again before we got here is no device.
  device_ = ctx_.DeviceHandle;
  return device_ != nullptr;
}

KitCall::~KitCall() {
  // The kit first: after Uninit no callback can touch the context or event.
  if (driver_) kit::Uninit(driver_);
  if (ctx_.AttachEvent) kit::EventClose(ctx_.AttachEvent);
}

}  // namespace zorvane
