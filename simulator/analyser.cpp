// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "simulator/analyser.h"

#include <algorithm>
#include <cstring>

namespace zorvane::sim {
namespace {
// Appends to a log that keeps its latest kLogEntries entries.
template <typename T>
void Keep(std::deque<T>& log, T entry) {
  // Dropping the oldest entry first keeps the log at its limit. Testing for equality is enough
  // because Keep adds one entry at a time.
  if (log.size() == Analyser::kLogEntries) log.pop_front();
  log.push_back(std::move(entry));
}
}  // namespace

// Starts with the wall clock, and SetClock puts one in place of a null pointer, so Now can use
// clock_ without a test.
Analyser::Analyser() : clock_(std::make_shared<const WallClock>()) {}

void Analyser::SetClock(std::shared_ptr<const Clock> clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock ? std::move(clock) : std::make_shared<const WallClock>();
}

void Analyser::SetInstantCompletion(bool on) {
  std::lock_guard lock(mutex_);
  instant_ = on;
}

// Called with mutex_ held.
uint64_t Analyser::Now() const { return clock_->NowNs(); }

// Tests and sets under one lock, so of two threads that claim at once only one gets true. The
// claim lasts until Release.
bool Analyser::Claim() {
  std::lock_guard lock(mutex_);
  if (claimed_) return false;
  claimed_ = true;
  return true;
}

void Analyser::Release() {
  std::lock_guard lock(mutex_);
  claimed_ = false;
}

void Analyser::SetVersions(uint8_t hw, uint8_t fw) {
  std::lock_guard lock(mutex_);
  hw_ = hw;
  fw_ = fw;
}

// Copies under the lock, oldest entry first, so the caller's list does not change when more
// transfers arrive.
std::vector<ControlRecord> Analyser::ControlLog() const {
  std::lock_guard lock(mutex_);
  return {controlLog_.begin(), controlLog_.end()};
}

std::vector<uint32_t> Analyser::BulkReadLog() const {
  std::lock_guard lock(mutex_);
  return {bulkReadLog_.begin(), bulkReadLog_.end()};
}

std::vector<std::vector<uint8_t>> Analyser::BulkOutLog() const {
  std::lock_guard lock(mutex_);
  return {bulkOutLog_.begin(), bulkOutLog_.end()};
}

void Analyser::ClearLogs() {
  std::lock_guard lock(mutex_);
  controlLog_.clear();
  bulkReadLog_.clear();
  bulkOutLog_.clear();
}

// Empty until a start command has parsed. Neither a stop nor ClearLogs resets it.
std::optional<StartCommand> Analyser::LastStart() const {
  std::lock_guard lock(mutex_);
  return lastStart_;
}

CaptureStatus Analyser::Capture() const {
  std::lock_guard lock(mutex_);
  engine_.Poll(Now(), instant_);  // the hardware finishes on its own
  return engine_.Status();
}

std::vector<uint16_t> Analyser::Memory(size_t words) const {
  // Brings the capture up to date before the memory is read. Capture locks mutex_ itself, so it
  // has to run before the lock below; locking a non-recursive mutex twice would deadlock.
  Capture();
  std::lock_guard lock(mutex_);
  const auto& m = engine_.Memory();
  return std::vector<uint16_t>(m.begin(), m.begin() + std::min(words, m.size()));
}

size_t Analyser::PendingReplyBytes() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& r : replies_) n += r.size();
  // frontOffset_ counts the bytes already read from the first reply. It is 0 whenever the queue is
  // empty, so the subtraction cannot wrap.
  return n - frontOffset_;
}

// Returns whether the request was accepted. Refused ones are logged as well, marked as stalled.
bool Analyser::Control(const uint8_t setup[8], const uint8_t* data, uint32_t length, bool forceStall) {
  std::lock_guard lock(mutex_);
  // Taken once, so the whole command works with a single time.
  const uint64_t now = Now();
  const bool instant = instant_;
  ControlRecord rec;
  std::memcpy(rec.setup.data(), setup, 8);
  if (length) rec.data.assign(data, data + length);
  // USB sends the fields of a setup packet low byte first: 0x34 0x12 means 0x1234.
  const uint16_t wValue = uint16_t(setup[2] | (setup[3] << 8));
  const uint16_t wIndex = uint16_t(setup[4] | (setup[5] << 8));
  const uint16_t wLength = uint16_t(setup[6] | (setup[7] << 8));
  // The length must agree with the packet and be above 0, which lets Execute read d[0] without a
  // check.
  bool ok = !forceStall && setup[0] == kRequestType && setup[1] == kRequest && wValue == kValue && wIndex == 0 &&
            wLength == length && length > 0;
  if (ok) ok = Execute(data, length, now, instant);
  rec.stalled = !ok;
  Keep(controlLog_, std::move(rec));
  return ok;
}

bool Analyser::Execute(const uint8_t* d, uint32_t n, uint64_t now, bool instant) {
  // Empty bytes clear the queue and add nothing, which is how start and stop drop an old reply. A
  // refused command returns before calling this, so what was waiting stays readable.
  auto reply = [&](std::vector<uint8_t> bytes) {
    // A new command discards whatever the host left unread.
    replies_.clear();
    frontOffset_ = 0;
    if (!bytes.empty()) replies_.push_back(std::move(bytes));
  };
  switch (d[0]) {
    case kCmdQuery: {
      // The length is tested first, so d[1] is read only when it exists; the other commands keep
      // the same order.
      if (n != 2 || d[1] > 1) return false;
      std::vector<uint8_t> r(kReplyBytes, 0);
      if (d[1] == 0) {
        r[0] = hw_;
        r[1] = fw_;
      } else {
        // Polled first, so that a capture whose time has come is reported as complete and not as
        // still running.
        const bool complete = engine_.Poll(now, instant);
        r[0] = complete ? kStatusComplete : engine_.Status().running ? kStatusRunning : 0;
      }
      reply(std::move(r));
      return true;
    }
    case kCmdStart: {
      const auto cmd = ParseStart(d, n);
      // Leaves at this point with the last start and the engine untouched.
      if (!cmd) return false;
      lastStart_ = cmd;
      engine_.Start(*cmd, now);
      reply({});
      return true;
    }
    case kCmdStop:
      if (n != 2 || d[1] != 0x01) return false;
      engine_.Stop();
      reply({});
      return true;
    case kCmdReadBack: {
      if (n != 4 || d[1] > 4) return false;
      // Only mode 0 reads captured memory and needs the engine brought up to date; the patterns
      // leave it alone.
      if (d[1] == 0) engine_.Poll(now, instant);
      // The count is low byte first: d[2] = 0x02 and d[3] = 0x01 ask for 258 KiB.
      reply(ReadBack(d[1], uint32_t(d[2] | (d[3] << 8))));
      return true;
    }
    default: return false;
  }
}

// count KiB of the memory or a test pattern, at most the 1 MiB the memory holds.
std::vector<uint8_t> Analyser::ReadBack(uint8_t mode, uint32_t countK) const {
  // 1 KiB is 512 words of two bytes. A count of 0 gives an empty vector, which is not queued, so
  // the next read finds Empty.
  const size_t words = std::min<size_t>(size_t(countK) * 512, kMemoryWords);
  std::vector<uint8_t> out(words * 2);
  const auto& mem = engine_.Memory();
  for (size_t k = 0; k < words; ++k) {
    uint16_t w = 0;
    switch (mode) {
      case 0: w = mem[k]; break;
      case 1: w = 0x0000; break;
      case 2: w = 0xFFFF; break;
      case 3: w = 0x55AA; break;
      default: w = uint16_t(k); break;  // counter: word k = k mod 65536
    }
    // Low byte first whatever the host's byte order: 0x55AA goes out as AA 55.
    out[2 * k] = uint8_t(w);
    out[2 * k + 1] = uint8_t(w >> 8);
  }
  return out;
}

Analyser::BulkResult Analyser::BulkIn(uint32_t pipe, uint8_t* buffer, uint32_t length, uint32_t* transferred) {
  std::lock_guard lock(mutex_);
  *transferred = 0;
  if (pipe != kPipeIn) return BulkResult::BadPipe;
  // Logs the length asked for, also for reads that return nothing; a read on the wrong pipe leaves
  // no entry.
  Keep(bulkReadLog_, length);
  if (length == 0) return BulkResult::Ok;
  if (replies_.empty()) return BulkResult::Empty;
  const auto& front = replies_.front();
  // One read takes bytes from one reply only and may be short: a 4096-byte reply read 3000 at a
  // time gives 3000, then 1096.
  const size_t n = std::min<size_t>(length, front.size() - frontOffset_);
  std::memcpy(buffer, front.data() + frontOffset_, n);
  frontOffset_ += n;
  // A used-up reply is removed and the offset starts again for the next. front refers into the
  // queue and must not be used after the pop.
  if (frontOffset_ == front.size()) {
    replies_.pop_front();
    frontOffset_ = 0;
  }
  *transferred = uint32_t(n);
  return BulkResult::Ok;
}

// The analyser takes the bytes in (a host that sends from a bad buffer
// shows here as it would on the wire) and discards them.
Analyser::BulkResult Analyser::BulkOut(uint32_t pipe, const uint8_t* data, uint32_t length) {
  if (pipe != kPipeOut) return BulkResult::BadPipe;
  // Only the first kLoggedOutBytes are kept (a vector cut with resize would
  // keep its whole capacity); the rest passes through a scratch buffer.
  std::vector<uint8_t> bytes(data, data + std::min<size_t>(length, kLoggedOutBytes));
  uint8_t scratch[kLoggedOutBytes];
  // Starts behind the bytes already copied, so a short transfer skips the loop and a long one is
  // still read to its last byte.
  for (size_t at = bytes.size(); at < length; at += sizeof scratch) {
    std::memcpy(scratch, data + at, std::min<size_t>(sizeof scratch, length - at));
    asm volatile("" : : "r"(scratch) : "memory");  // the copy stays
  }
  // Locked only now, so a long copy does not hold up other calls.
  std::lock_guard lock(mutex_);
  Keep(bulkOutLog_, std::move(bytes));
  return BulkResult::Ok;
}

}  // namespace zorvane::sim
