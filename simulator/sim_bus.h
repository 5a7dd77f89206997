// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The simulated USB bus: the analysers plugged in, the clock they run on and
// the faults to inject. Process-wide, like the hardware, and outliving every
// library call; the simulated kit (ZORVANE_KIT=sim) attaches what is plugged
// in here. Tests configure it directly:
//
//   auto& bus = zorvane::sim::Bus::Instance();
//   bus.Reset();                                  // one analyser, no faults
//   auto clock = std::make_shared<zorvane::sim::ManualClock>();
//   bus.SetClock(clock);                          // deterministic time
//   bus.SetInstantCompletion(true);               // captures complete at once
//   bus.At(0)->SetVersions(0x21, 0x03);
//   zorvane::sim::Faults f; f.failBulkRead = 2; bus.SetFaults(f);
//   ... call the library's exports ...
//   bus.At(0)->ControlLog();                      // what the analyser received
//
// Every method is thread-safe: the kit's thread and the caller both use it.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "simulator/analyser.h"
#include "simulator/clock.h"

namespace zorvane::sim {

// Injected faults. Indices count transfers from the moment SetFaults is
// called; each transfer fault fires once and then clears itself.
struct Faults {
  int attachDelayMs = 0;            // analysers attach this long (on the bus's clock) after the kit opens
  bool stallNextControl = false;    // the next control transfer is stalled
  int failBulkRead = -1;            // the bulk IN transfer with this index fails (I/O error)
  int shortBulkRead = -1;           // the bulk IN transfer with this index delivers half the bytes
  int stallBulkRead = -1;           // the bulk IN transfer with this index is stalled (nothing read)
  int detachAtTransfer = -1;        // at the transfer (any kind) with this index the analyser
                                    // is unplugged: the kit reports the detach, the transfer
                                    // fails; it is plugged in again for the next call
  bool failNextDeviceInfo = false;  // the kit's next device-information request fails
};

class Bus {
 public:
  static Bus& Instance();

  // One analyser with default versions, no faults, the wall clock, captures
  // completing after their real duration (capped at 1.5 s).
  void Reset();

  void SetAnalyserCount(size_t count);  // keeps the first ones, adds fresh ones
  size_t AnalyserCount() const;
  std::shared_ptr<Analyser> At(size_t index) const;  // nullptr when out of range
  std::vector<std::shared_ptr<Analyser>> Analysers() const;

  // The bus owns the clock and gives it to every analyser plugged in.
  void SetClock(std::shared_ptr<const Clock> clock);  // nullptr: the wall clock
  uint64_t NowNs() const;

  // Captures complete as soon as their trigger is found. Initially on when
  // the environment has ZORVANE_SIM_INSTANT=1; Reset turns it off.
  void SetInstantCompletion(bool on);
  bool InstantCompletion() const;

  void SetFaults(const Faults& faults);
  Faults GetFaults() const;

  // --- for the simulated kit ---
  enum class TransferFault { None, Stall, Fail, Short, Detach };
  enum class TransferKind { Control, BulkIn, BulkOut };
  // Counts one transfer and says which fault, if any, hits it.
  TransferFault NextTransfer(TransferKind kind);
  // True (once) when the device-information fault is set.
  bool TakeDeviceInfoFault();

 private:
  Bus();
  std::shared_ptr<Analyser> NewAnalyser() const;  // with the bus's clock; mutex_ held
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Analyser>> analysers_;
  std::shared_ptr<const Clock> clock_;
  bool instant_ = false;
  Faults faults_;
  int transfers_ = 0;  // since SetFaults
  int bulkReads_ = 0;  // since SetFaults
};

}  // namespace zorvane::sim
