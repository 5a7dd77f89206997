// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The signal scenario the simulated analyser samples: a pure function of
// time (ns) to a 16-bit word, bit i = channel i+1. The channel plan is in
// simulator/README.md; the constants below are its exact timings.
#include <cstddef>
#include <cstdint>

namespace zorvane::sim::scenario {

// ch1: RS232 TX, 115200 baud 8N1, idle high; one text line per frame.
inline constexpr uint32_t kUartBaud = 115200;
inline constexpr uint64_t kUartFrameNs = 3'000'000;  // a line starts every 3 ms
inline constexpr int kUartLineLength = 25;           // "Hello from Zorvane NNNN\r\n"
// Every 16th line (NNNN a multiple of 16) ends in a framing error: the stop
// bit of its '\n' is low.
inline constexpr uint64_t kUartFaultEvery = 16;
// ch2/ch3: I2C at 100 kHz, transactions repeat every 2 ms.
inline constexpr uint64_t kI2cFrameNs = 2'000'000;
inline constexpr uint64_t kI2cQuarterNs = 2'500;  // a bit is four quarters: 10 us
// ch4-ch7: SPI mode 0 at 1 MHz, two transfers every 200 us.
inline constexpr uint64_t kSpiFrameNs = 200'000;
inline constexpr uint64_t kSpiHalfNs = 500;
// ch8-ch11: square waves; ch12: pulse; ch13-ch16: counter.
inline constexpr uint64_t kClock8PeriodNs = 1'000;       // 1 MHz
inline constexpr uint64_t kClock9PeriodNs = 10'000;      // 100 kHz
inline constexpr uint64_t kClock10PeriodNs = 100'000;    // 10 kHz
inline constexpr uint64_t kClock11PeriodNs = 1'000'000;  // 1 kHz
inline constexpr uint64_t kPulsePeriodNs = 100'000;      // ch12: every 100 us
inline constexpr uint64_t kPulseOffsetNs = 25'000;       // ... starting 25 us into it
inline constexpr uint64_t kPulseWidthNs = 1'000;         // ... 1 us high
inline constexpr uint64_t kCounterStepNs = 10'000;       // ch13-16 step every 10 us
// The pulse of period 240 and of every 480th period after it (every 48 ms)
// is a glitch of 100 ns.
inline constexpr uint64_t kGlitchEvery = 480;
inline constexpr uint64_t kGlitchAt = 240;
inline constexpr uint64_t kGlitchWidthNs = 100;

// Whether text line `line` (counting from 0) ends in a framing error.
inline constexpr bool UartLineFaulty(uint64_t line) { return (line + 1) % kUartFaultEvery == 0; }

// The character at position `index` (0..24) of text line `line`.
char UartChar(uint64_t line, int index);

// The word at time t.
uint16_t At(uint64_t t);

// out[i] = At(t0 + i * period) for i < n, computed run by run.
void Fill(uint64_t t0, uint64_t period, uint16_t* out, size_t n);

}  // namespace zorvane::sim::scenario
