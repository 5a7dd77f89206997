// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// One simulated analyser: answers the vendor commands on the control pipe,
// queues its replies for bulk IN pipe 0x86 and runs the capture engine.
// Every method is thread-safe.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "simulator/capture.h"
#include "simulator/clock.h"
#include "simulator/protocol.h"

namespace zorvane::sim {

// One control transfer as the analyser received it.
struct ControlRecord {
  std::array<uint8_t, 8> setup{};
  std::vector<uint8_t> data;
  bool stalled = false;  // refused: malformed, or the stall fault
};

class Analyser {
 public:
  static constexpr uint8_t kDefaultHw = 0x12;  // shows as HW:1.2
  static constexpr uint8_t kDefaultFw = 0x1A;  // shows as FW:1.10
  // The logs keep the latest entries only, so a long run stays flat.
  static constexpr size_t kLogEntries = 256;
  static constexpr size_t kLoggedOutBytes = 4096;  // of each bulk OUT transfer

  // The wall clock until it is given one (the bus gives every analyser its clock).
  Analyser();

  // --- test and control side ---
  void SetClock(std::shared_ptr<const Clock> clock);
  // Captures complete as soon as their trigger is found.
  void SetInstantCompletion(bool on);
  void SetVersions(uint8_t hw, uint8_t fw);
  std::vector<ControlRecord> ControlLog() const;  // the latest kLogEntries control transfers
  std::vector<uint32_t> BulkReadLog() const;      // requested length of the latest bulk IN transfers
  std::vector<std::vector<uint8_t>> BulkOutLog()
      const;  // data (the first kLoggedOutBytes) of the latest bulk OUT transfers
  void ClearLogs();
  std::optional<StartCommand> LastStart() const;  // the last accepted start packet
  CaptureStatus Capture() const;
  std::vector<uint16_t> Memory(size_t words = kMemoryWords) const;
  size_t PendingReplyBytes() const;

  // --- device side, called by the simulated kit ---
  // One host at a time holds the analyser's interface; false while another does.
  bool Claim();
  void Release();
  enum class BulkResult { Ok, Empty, BadPipe };
  // A vendor control write; false = stall. `forceStall` refuses it regardless.
  bool Control(const uint8_t setup[8], const uint8_t* data, uint32_t length, bool forceStall);
  // Takes up to `length` bytes of the front reply (a reply ends a transfer
  // short, as a short packet does). Empty: nothing queued (the real device
  // would NAK until the host's time-out). Length 0 succeeds with 0 bytes.
  BulkResult BulkIn(uint32_t pipe, uint8_t* buffer, uint32_t length, uint32_t* transferred);
  BulkResult BulkOut(uint32_t pipe, const uint8_t* data, uint32_t length);

 private:
  bool Execute(const uint8_t* data, uint32_t length, uint64_t now, bool instant);
  std::vector<uint8_t> ReadBack(uint8_t mode, uint32_t countK) const;

  uint64_t Now() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const Clock> clock_;
  bool instant_ = false;
  bool claimed_ = false;
  uint8_t hw_ = kDefaultHw;
  uint8_t fw_ = kDefaultFw;
  std::deque<ControlRecord> controlLog_;
  std::deque<uint32_t> bulkReadLog_;
  std::deque<std::vector<uint8_t>> bulkOutLog_;
  std::optional<StartCommand> lastStart_;
  std::deque<std::vector<uint8_t>> replies_;
  size_t frontOffset_ = 0;        // bytes of replies_.front() already read
  mutable CaptureEngine engine_;  // time passes in const observers too
};

}  // namespace zorvane::sim
