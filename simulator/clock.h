// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// Time source of the simulated analyser: the wall clock in the program, a
// clock the test moves by hand in tests, so every test is deterministic.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace zorvane::sim {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowNs() const = 0;  // monotonic nanoseconds
};

class WallClock : public Clock {
 public:
  uint64_t NowNs() const override;
};

class ManualClock : public Clock {
 public:
  uint64_t NowNs() const override { return now_.load(); }
  void Advance(uint64_t ns) { now_ += ns; }
  void Set(uint64_t ns) { now_ = ns; }

 private:
  std::atomic<uint64_t> now_{0};
};

}  // namespace zorvane::sim
