// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "simulator/sim_bus.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zorvane::sim {
namespace {
// Every use of the wall clock shares this one object, built on the first call.
std::shared_ptr<const Clock> TheWallClock() {
  static const auto clock = std::make_shared<const WallClock>();
  return clock;
}
}  // namespace

Bus& Bus::Instance() {
  static Bus bus;
  return bus;
}

Bus::Bus() {
  // Reset turns instant completion off, so the environment setting has to be applied after it.
  // Each call locks mutex_ itself, so neither may be made with the lock held.
  Reset();
  const char* instant = std::getenv("ZORVANE_SIM_INSTANT");
  SetInstantCompletion(instant && std::strcmp(instant, "1") == 0);
}

std::shared_ptr<Analyser> Bus::NewAnalyser() const {
  auto a = std::make_shared<Analyser>();
  a->SetClock(clock_);
  a->SetInstantCompletion(instant_);
  return a;
}

void Bus::Reset() {
  std::lock_guard lock(mutex_);
  // The clock and the instant flag are set first because NewAnalyser copies both into the analyser
  // it builds. A caller still holding an analyser from before keeps it alive, but later bus
  // settings no longer reach it.
  clock_ = TheWallClock();
  instant_ = false;
  analysers_.clear();
  analysers_.push_back(NewAnalyser());
  faults_ = Faults{};
  transfers_ = bulkReads_ = 0;
}

void Bus::SetAnalyserCount(size_t count) {
  std::lock_guard lock(mutex_);
  analysers_.resize(count);
  // Growing leaves null pointers at the end, which are filled here; shrinking drops analysers from
  // the end.
  for (auto& a : analysers_)
    if (!a) a = NewAnalyser();
}

size_t Bus::AnalyserCount() const {
  std::lock_guard lock(mutex_);
  return analysers_.size();
}

std::shared_ptr<Analyser> Bus::At(size_t index) const {
  std::lock_guard lock(mutex_);
  return index < analysers_.size() ? analysers_[index] : nullptr;
}

std::vector<std::shared_ptr<Analyser>> Bus::Analysers() const {
  std::lock_guard lock(mutex_);
  return analysers_;
}

void Bus::SetClock(std::shared_ptr<const Clock> clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock ? std::move(clock) : TheWallClock();
  for (auto& a : analysers_) a->SetClock(clock_);
}

uint64_t Bus::NowNs() const {
  std::shared_ptr<const Clock> clock;
  {
    // The lock covers only the copy of the pointer, which keeps the clock alive if SetClock
    // replaces it before the read.
    std::lock_guard lock(mutex_);
    clock = clock_;
  }
  return clock->NowNs();
}

void Bus::SetInstantCompletion(bool on) {
  std::lock_guard lock(mutex_);
  instant_ = on;
  for (auto& a : analysers_) a->SetInstantCompletion(on);
}

bool Bus::InstantCompletion() const {
  std::lock_guard lock(mutex_);
  return instant_;
}

void Bus::SetFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
  // Counting restarts even when the same faults are set again.
  transfers_ = bulkReads_ = 0;
}

Faults Bus::GetFaults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

Bus::TransferFault Bus::NextTransfer(TransferKind kind) {
  std::lock_guard lock(mutex_);
  const int index = transfers_++;
  TransferFault fault = TransferFault::None;
  // Indices start at 0, so -1 matches nothing. Detach is tested first and wins; a control stall
  // due on the same transfer stays pending for the next control transfer.
  if (faults_.detachAtTransfer == index) {
    faults_.detachAtTransfer = -1;
    fault = TransferFault::Detach;
  }
  if (kind == TransferKind::Control && faults_.stallNextControl && fault == TransferFault::None) {
    faults_.stallNextControl = false;
    fault = TransferFault::Stall;
  }
  if (kind == TransferKind::BulkIn) {
    // Reads are counted apart from transfers and even when a detach hits. After one control
    // transfer, the second bulk read is transfer 2 but read 1; with detachAtTransfer = 2 and
    // failBulkRead = 1 it detaches, and the read fault is passed over.
    const int read = bulkReads_++;
    if (fault == TransferFault::None && faults_.failBulkRead == read) {
      faults_.failBulkRead = -1;
      fault = TransferFault::Fail;
    } else if (fault == TransferFault::None && faults_.shortBulkRead == read) {
      faults_.shortBulkRead = -1;
      fault = TransferFault::Short;
    } else if (fault == TransferFault::None && faults_.stallBulkRead == read) {
      faults_.stallBulkRead = -1;
      fault = TransferFault::Stall;
    }
  }
  return fault;
}

bool Bus::TakeDeviceInfoFault() {
  std::lock_guard lock(mutex_);
  return std::exchange(faults_.failNextDeviceInfo, false);
}

}  // namespace zorvane::sim
