// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "simulator/scenario.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zorvane::sim::scenario {
namespace {

constexpr uint64_t kNever = ~uint64_t(0);

// ---- ch1: RS232 ----------------------------------------------------------
// Bit b of a line starts at ceil(b * 1e9 / baud) ns into the frame, so the
// bit boundaries are exact to the nanosecond at any frame position.
uint64_t UartBitStart(uint64_t bit) { return (bit * 1'000'000'000ull + kUartBaud - 1) / kUartBaud; }

uint16_t Uart(uint64_t t, uint64_t* next) {
  const uint64_t line = t / kUartFrameNs;
  const uint64_t base = line * kUartFrameNs;
  const uint64_t tau = t - base;
  const uint64_t bit = tau * kUartBaud / 1'000'000'000ull;
  const uint64_t ch = bit / 10;
  if (ch >= uint64_t(kUartLineLength)) {
    *next = base + kUartFrameNs;
    return 1;
  }
  *next = base + UartBitStart(bit + 1);
  const int j = int(bit % 10);
  if (j == 0) return 0;  // start bit
  // The stop bit: low on the last character of a faulty line.
  if (j == 9) return ch + 1 == uint64_t(kUartLineLength) && UartLineFaulty(line) ? 0 : 1;
  return uint16_t((uint8_t(UartChar(line, int(ch))) >> (j - 1)) & 1);
}

// ---- table-driven groups: I2C and SPI -------------------------------------
// A frame is a list of equal steps; each step holds the group's bits (already
// shifted to their channels). skip[s] is the first later step whose bits
// differ, so idle stretches cost one evaluation.
struct StepTable {
  uint64_t stepNs = 1;
  std::vector<uint16_t> bits;
  std::vector<uint32_t> skip;
  void Finish(size_t steps) {
    bits.resize(steps, bits.empty() ? 0 : bits.back());
    skip.assign(steps, uint32_t(steps));
    for (size_t s = steps - 1; s-- > 0;) skip[s] = bits[s + 1] != bits[s] ? uint32_t(s + 1) : skip[s + 1];
  }
  // Frame and step lengths as constants, so the divisions become multiplications.
  template <uint64_t FrameNs, uint64_t StepNs>
  uint16_t Eval(uint64_t t, uint64_t* next) const {
    const uint64_t base = t / FrameNs * FrameNs;
    const uint64_t s = (t - base) / StepNs;
    *next = base + uint64_t(skip[s]) * StepNs;
    return bits[s];
  }
};

// I2C: SCL is bit 1, SDA bit 2. Quarters of 2.5 us: a data bit is SCL low
// (SDA changes in the middle of the low half) then SCL high for 5 us.
class I2cBuilder {
 public:
  explicit I2cBuilder(StepTable& t) : t_(t) {}
  void Idle(int quarters) {
    for (int i = 0; i < quarters; ++i) Put(1, 1);
  }
  void Start() {
    Put(1, 1);
    Put(1, 1);
    Put(1, 0);
    Put(1, 0);
  }
  void RepeatedStart() {
    Put(0, sda_);
    Put(0, 1);
    Put(1, 1);
    Put(1, 0);
  }
  void Stop() {
    Put(0, sda_);
    Put(0, 0);
    Put(1, 0);
    Put(1, 1);
  }
  void Bit(int v) {
    Put(0, sda_);
    Put(0, v);
    Put(1, v);
    Put(1, v);
  }
  // Eight data bits MSB first, then the acknowledge bit (0 ACK, 1 NACK).
  void Byte(uint8_t b, int ack) {
    for (int i = 7; i >= 0; --i) Bit((b >> i) & 1);
    Bit(ack);
  }

 private:
  void Put(int scl, int sda) {
    sda_ = sda;
    t_.bits.push_back(uint16_t((scl << 1) | (sda << 2)));
  }
  StepTable& t_;
  int sda_ = 1;
};

const StepTable& I2cTable() {
  static const StepTable table = [] {
    StepTable t;
    t.stepNs = kI2cQuarterNs;
    I2cBuilder b(t);
    b.Idle(20);
    // Write 0x10 0x5A 0xA5 to the device at 0xA0 (register 0x10, then data).
    b.Start();
    b.Byte(0xA0, 0);
    b.Byte(0x10, 0);
    b.Byte(0x5A, 0);
    b.Byte(0xA5, 0);
    b.Stop();
    b.Idle(40);
    // Read two bytes back: register write, repeated start, read from 0xA1;
    // the master acknowledges the first byte and NACKs the last.
    b.Start();
    b.Byte(0xA0, 0);
    b.Byte(0x10, 0);
    b.RepeatedStart();
    b.Byte(0xA1, 0);
    b.Byte(0x5A, 0);
    b.Byte(0xA5, 1);
    b.Stop();
    b.Idle(40);
    // A write to 0x90, where no device answers: NACK, then stop.
    b.Start();
    b.Byte(0x90, 1);
    b.Stop();
    b.Idle(1);
    t.Finish(size_t(kI2cFrameNs / kI2cQuarterNs));
    return t;
  }();
  return table;
}

// SPI mode 0: CS bit 3 (active low), SCK bit 4, MOSI bit 5, MISO bit 6.
// Steps of 500 ns; a bit is SCK low (data set) then SCK high (data sampled).
const StepTable& SpiTable() {
  static const StepTable table = [] {
    StepTable t;
    t.stepNs = kSpiHalfNs;
    auto put = [&](int cs, int sck, int mosi, int miso) {
      t.bits.push_back(uint16_t((cs << 3) | (sck << 4) | (mosi << 5) | (miso << 6)));
    };
    auto idle = [&](size_t until) {
      while (t.bits.size() < until) put(1, 0, 0, 1);
    };
    auto transfer = [&](std::initializer_list<uint8_t> mosi, std::initializer_list<uint8_t> miso) {
      auto mi = miso.begin();
      int lastO = 0, lastI = 1;
      for (uint8_t o : mosi) {
        const uint8_t in = *mi++;
        for (int i = 7; i >= 0; --i) {
          lastO = (o >> i) & 1;
          lastI = (in >> i) & 1;
          put(0, 0, lastO, lastI);
          put(0, 1, lastO, lastI);
        }
      }
      put(0, 0, lastO, lastI);  // SCK back low before CS rises
    };
    idle(20);                                                                  // 10 us
    transfer({0x9F, 0x00, 0x00, 0x00}, {0xFF, 0xEF, 0x40, 0x18});              // read JEDEC id
    idle(220);                                                                 // 110 us
    transfer({0x03, 0x00, 0x10, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0x5A, 0xA5});  // read data
    idle(1);
    t.Finish(size_t(kSpiFrameNs / kSpiHalfNs));
    return t;
  }();
  return table;
}

uint16_t I2c(uint64_t t, uint64_t* next) { return I2cTable().Eval<kI2cFrameNs, kI2cQuarterNs>(t, next); }
uint16_t Spi(uint64_t t, uint64_t* next) { return SpiTable().Eval<kSpiFrameNs, kSpiHalfNs>(t, next); }

// ---- square waves, pulse, counter -----------------------------------------
// High during the first half of each period.
template <uint64_t Period, int Bit>
uint16_t Square(uint64_t t, uint64_t* next) {
  constexpr uint64_t half = Period / 2;
  const uint64_t h = t / half;
  *next = (h + 1) * half;
  return uint16_t((1 - (h & 1)) << Bit);
}

uint16_t Pulse(uint64_t t, uint64_t* next) {
  const uint64_t u = t + (kPulsePeriodNs - kPulseOffsetNs);
  const uint64_t base = u / kPulsePeriodNs * kPulsePeriodNs;
  const uint64_t tau = u - base;
  const uint64_t width = (u / kPulsePeriodNs) % kGlitchEvery == kGlitchAt ? kGlitchWidthNs : kPulseWidthNs;
  const bool high = tau < width;
  *next = t + (high ? width - tau : kPulsePeriodNs - tau);
  return uint16_t(high << 11);
}

uint16_t Counter(uint64_t t, uint64_t* next) {
  const uint64_t k = t / kCounterStepNs;
  *next = (k + 1) * kCounterStepNs;
  return uint16_t((k & 15) << 12);
}

using Eval = uint16_t (*)(uint64_t, uint64_t*);
constexpr std::array<Eval, 9> kGroups = {Uart,
                                         I2c,
                                         Spi,
                                         Square<kClock8PeriodNs, 7>,
                                         Square<kClock9PeriodNs, 8>,
                                         Square<kClock10PeriodNs, 9>,
                                         Square<kClock11PeriodNs, 10>,
                                         Pulse,
                                         Counter};

}  // namespace

char UartChar(uint64_t line, int index) {
  static constexpr char kPrefix[] = "Hello from Zorvane ";
  constexpr int kPrefixLen = int(sizeof kPrefix) - 1;
  if (index < kPrefixLen) return kPrefix[index];
  if (index < kPrefixLen + 4) {
    uint64_t n = (line + 1) % 10000;
    for (int d = kPrefixLen + 3; d > index; --d) n /= 10;
    return char('0' + n % 10);
  }
  return index == kPrefixLen + 4 ? '\r' : '\n';
}

uint16_t At(uint64_t t) {
  uint16_t w = 0;
  uint64_t next;
  for (Eval e : kGroups) w |= e(t, &next);
  return w;
}

void Fill(uint64_t t0, uint64_t period, uint16_t* out, size_t n) {
  if (n == 0) return;
  if (period == 0) period = 1;
  std::array<uint16_t, kGroups.size()> bits{};
  std::array<uint64_t, kGroups.size()> next{};
  next.fill(0);
  uint16_t word = 0;
  uint64_t due = 0;  // earliest time a group may change
  size_t i = 0;
  uint64_t t = t0;
  while (i < n) {
    if (t >= due) {
      word = 0;
      due = kNever;
      for (size_t g = 0; g < kGroups.size(); ++g) {
        if (next[g] <= t) bits[g] = kGroups[g](t, &next[g]);
        word |= bits[g];
        due = std::min(due, next[g]);
      }
    }
    // Every sample before `due` holds the same word.
    if (due - t <= period) {
      out[i++] = word;
      t += period;
      continue;
    }
    const uint64_t run = (due - t + period - 1) / period;
    const size_t k = size_t(std::min<uint64_t>(run, n - i));
    std::fill_n(out + i, k, word);
    i += k;
    t += k * period;
  }
}

}  // namespace zorvane::sim::scenario
