// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The signal scenario: exact clock frequencies and decodable traffic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/scenario.h"

namespace zorvane::sim {
namespace {

using namespace scenario;

std::vector<uint16_t> Sample(uint64_t t0, uint64_t period, size_t n) {
  std::vector<uint16_t> w(n);
  Fill(t0, period, w.data(), n);
  return w;
}

int Bit(uint16_t w, int channel) { return (w >> (channel - 1)) & 1; }

TEST(Scenario, FillEqualsPointwiseEvaluation) {
  struct Case {
    uint64_t t0, period;
    size_t n;
  };
  const Case cases[] = {{0, 10, 200000},       {123457, 20, 100000},       {2999990, 7, 50000},
                        {5, 10'000'000, 2000}, {999'999'999, 1000, 20000}, {1, 4321, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const auto w = Sample(c.t0, c.period, c.n);
    for (size_t i = 0; i < c.n; ++i) ASSERT_EQ(w[i], At(c.t0 + i * c.period)) << i;
  }
}

TEST(Scenario, ClockChannelsHaveTheirFrequencies) {
  struct Case {
    int channel;
    int risingPerMs;
    uint64_t highNs;
  };
  const Case cases[] = {{8, 1000, 500}, {9, 100, 5000}, {10, 10, 50000}, {11, 1, 500000}, {12, 10, 1000}};
  const uint64_t t0 = 7'000'005;  // 10 ms at 10 ns: whole periods of every clock
  const auto w = Sample(t0, 10, 1'000'001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    int rising = 0;
    uint64_t high = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      rising += !Bit(w[i - 1], c.channel) && Bit(w[i], c.channel);
      high += Bit(w[i - 1], c.channel);
    }
    EXPECT_EQ(rising, c.risingPerMs * 10);
    EXPECT_EQ(high * 10 / uint64_t(rising), c.highNs);
  }
}

TEST(Scenario, CounterStepsEvery10us) {
  for (uint64_t k = 0; k < 40; ++k) {
    EXPECT_EQ(At(k * 10'000) >> 12, k % 16);
    EXPECT_EQ(At(k * 10'000 + 9'999) >> 12, k % 16);
  }
}

// A receiver at 115200 8N1: finds each start bit, samples mid-bit.
std::string ReceiveUart(uint64_t t0, uint64_t t1) {
  std::string out;
  const double bitNs = 1e9 / kUartBaud;
  uint64_t t = t0;
  while (t < t1) {
    if (Bit(At(t), 1) == 1 || Bit(At(t - 10), 1) == 0) {
      t += 10;
      continue;
    }
    int byte = 0;
    for (int b = 0; b < 8; ++b) byte |= Bit(At(t + uint64_t((1.5 + b) * bitNs)), 1) << b;
    EXPECT_EQ(Bit(At(t + uint64_t(9.5 * bitNs)), 1), 1) << "stop bit";
    out += char(byte);
    t += uint64_t(9.5 * bitNs);
  }
  return out;
}

TEST(Scenario, UartCarriesNumberedTextLines) {
  EXPECT_EQ(ReceiveUart(kUartFrameNs - 100, 2 * kUartFrameNs - 100), "Hello from Zorvane 0002\r\n");
  EXPECT_EQ(ReceiveUart(41 * kUartFrameNs - 100, 42 * kUartFrameNs - 100), "Hello from Zorvane 0042\r\n");
  // Bit timing: the start bit of the first character lasts one bit time.
  EXPECT_EQ(Bit(At(0), 1), 0);
  EXPECT_EQ(Bit(At(8680), 1), 0);
  EXPECT_EQ(Bit(At(8681), 1), 0);  // 'H' = 0x48: bit 0 is 0
  EXPECT_EQ(Bit(At(3 * 8681 + 10), 1), 0);
  EXPECT_EQ(Bit(At(4 * 8681 + 10), 1), 1);  // bit 3 of 0x48
}

// The rare events a stop condition looks for: every 16th line's last stop
// bit is low, and every 480th pulse on channel 12 is 100 ns wide.
TEST(Scenario, FramingErrorsAndGlitchesRecurEvery48ms) {
  const double bitNs = 1e9 / kUartBaud;
  const auto lastStopBit = [&](uint64_t line) {
    return Bit(At(line * kUartFrameNs + uint64_t((24 * 10 + 9.5) * bitNs)), 1);
  };
  EXPECT_TRUE(UartLineFaulty(15));
  EXPECT_FALSE(UartLineFaulty(16));
  EXPECT_EQ(lastStopBit(14), 1);
  EXPECT_EQ(lastStopBit(15), 0);
  EXPECT_EQ(lastStopBit(31), 0);
  EXPECT_EQ(Bit(At(15 * kUartFrameNs + uint64_t(250.5 * bitNs)), 1), 1);  // idle again after it
  const auto pulseNs = [&](uint64_t start) {
    uint64_t n = 0;
    for (uint64_t t = start; t < start + 2000; t += 10) n += uint64_t(Bit(At(t), 12)) * 10;
    return n;
  };
  const uint64_t glitch = kGlitchAt * kPulsePeriodNs - (kPulsePeriodNs - kPulseOffsetNs);
  EXPECT_EQ(pulseNs(glitch), kGlitchWidthNs);
  EXPECT_EQ(pulseNs(glitch - kPulsePeriodNs), kPulseWidthNs);
  EXPECT_EQ(pulseNs(glitch + kGlitchEvery * kPulsePeriodNs), kGlitchWidthNs);
}

// An I2C receiver: START/STOP from SDA edges while SCL is high; bits on
// SCL rising edges; 9 bits per byte. Lists "S", "P", and bytes as "A0+" (ACK) or "A0-" (NACK).
std::vector<std::string> ReceiveI2c(uint64_t t0, uint64_t t1) {
  std::vector<std::string> out;
  const uint64_t step = 250;
  uint16_t prev = At(t0);
  int bits = 0, value = 0;
  for (uint64_t t = t0 + step; t < t1; t += step) {
    const uint16_t w = At(t);
    const int scl = Bit(w, 2), sda = Bit(w, 3), pscl = Bit(prev, 2), psda = Bit(prev, 3);
    if (scl && pscl && psda && !sda) {
      out.push_back(out.empty() || out.back() == "P" ? "S" : "Sr");
      bits = value = 0;
    } else if (scl && pscl && !psda && sda) out.push_back("P");
    else if (scl && !pscl) {
      if (bits < 8) value = (value << 1) | sda;
      if (++bits == 9) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X%c", value, sda ? '-' : '+');
        out.push_back(buf);
        bits = value = 0;
      }
    }
    prev = w;
  }
  return out;
}

TEST(Scenario, I2cTransactions) {
  const std::vector<std::string> expected = {"S",   "A0+", "10+", "5A+", "A5+", "P",  // write to 0xA0
                                             "S",   "A0+", "10+", "Sr",  "A1+", "5A+",
                                             "A5-", "P",          // read with repeated start, NACK last
                                             "S",   "90-", "P"};  // absent device
  EXPECT_EQ(ReceiveI2c(kI2cFrameNs, 2 * kI2cFrameNs), expected);
  // 100 kHz: SCL high for 5 us of each 10 us bit.
  const uint64_t firstBit = kI2cFrameNs + 24 * kI2cQuarterNs;
  EXPECT_EQ(Bit(At(firstBit), 2), 0);
  EXPECT_EQ(Bit(At(firstBit + 5000), 2), 1);
  EXPECT_EQ(Bit(At(firstBit + 9999), 2), 1);
  EXPECT_EQ(Bit(At(firstBit + 10000), 2), 0);
}

// An SPI mode-0 receiver: bytes of MOSI/MISO sampled on SCK rising edges while CS is low.
std::vector<std::pair<int, int>> ReceiveSpi(uint64_t t0, uint64_t t1, int* frames) {
  std::vector<std::pair<int, int>> out;
  uint16_t prev = At(t0);
  int bits = 0, mosi = 0, miso = 0;
  *frames = 0;
  for (uint64_t t = t0 + 50; t < t1; t += 50) {
    const uint16_t w = At(t);
    if (!Bit(w, 4) && Bit(prev, 4)) {
      ++*frames;
      bits = mosi = miso = 0;
    }
    if (!Bit(w, 4) && Bit(w, 5) && !Bit(prev, 5)) {
      mosi = (mosi << 1) | Bit(w, 6);
      miso = (miso << 1) | Bit(w, 7);
      if (++bits == 8) {
        out.emplace_back(mosi, miso);
        bits = mosi = miso = 0;
      }
    }
    prev = w;
  }
  return out;
}

TEST(Scenario, SpiTransfers) {
  int frames = 0;
  const auto bytes = ReceiveSpi(0, kSpiFrameNs, &frames);
  const std::vector<std::pair<int, int>> expected = {{0x9F, 0xFF}, {0x00, 0xEF}, {0x00, 0x40},
                                                     {0x00, 0x18}, {0x03, 0xFF}, {0x00, 0xFF},
                                                     {0x10, 0xFF}, {0x00, 0x5A}, {0x00, 0xA5}};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(frames, 2);
  // SCK at 1 MHz inside a transfer: rising edges 1 us apart.
  const uint64_t firstRise = 10'000 + 500;
  EXPECT_EQ(Bit(At(firstRise - 1), 5), 0);
  EXPECT_EQ(Bit(At(firstRise), 5), 1);
  EXPECT_EQ(Bit(At(firstRise + 500), 5), 0);
  EXPECT_EQ(Bit(At(firstRise + 1000), 5), 1);
}

}  // namespace
}  // namespace zorvane::sim
