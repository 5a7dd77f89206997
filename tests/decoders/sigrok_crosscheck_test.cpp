// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cross-check with sigrok's uart, i2c and spi decoders (sigrok-cli, fed the
// same raw sample words): the simulated analyser's scenario at several
// sample periods, a range that starts inside a character, and six real
// captures of other people's hardware. Both must find the same bytes,
// addresses and acknowledge bits.
//
// Where the two differ by their rules, and how the comparison allows for it:
// - sigrok reports a frame whose stop bit is low with its data and a "Frame
//   error"; our list shows it as "数据：Error，没有检测到停止位" without a
//   value. Such frames compare by position and by the error alone.
// - We read a run shorter than a quarter bit at a bit's middle as a glitch;
//   sigrok reads the one sample. The lines compared have no such run there.
// - A character cut off by the end of the samples: sigrok may still report
//   its data bits; we list nothing. Frames that do not end inside the
//   samples are left out of the comparison.
// - sigrok shows I2C addresses as 7 bits and the direction apart; we show
//   the byte on the wire (0x50 written is 0xA0).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "simulator/scenario.h"
#include "tests/decoders/signals.h"
#include "tests/decoders/sigrok_oracle.h"

namespace zv {
namespace {

using test::Annotation;
using test::RawFile;
using test::Sigrok;

namespace scenario = zorvane::sim::scenario;

constexpr size_t kSampleLimit = 524288;  // what the sample memory holds

std::vector<uint16_t> Scenario(uint64_t t0, uint32_t periodNs, size_t n) {
  std::vector<uint16_t> s(n);
  scenario::Fill(t0, periodNs, s.data(), n);
  return s;
}

std::string Fixture(const std::string& rel) {
  return std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/" + rel;
}

// --- RS232 -----------------------------------------------------------------

struct Frame {
  uint64_t Start;  // ours: the first low sample; sigrok's start bit annotation may begin one sample later
  int Value;       // -1 for a frame error
};

std::ostream& operator<<(std::ostream& o, const Frame& f) { return o << f.Start << ":" << f.Value; }

// Our characters over samples[begin..], positions from begin.
std::vector<Frame> OurUart(const std::vector<uint16_t>& s, uint32_t periodNs, uint32_t begin, int ch, int32_t baud,
                           int dataBits) {
  DecodeInput in{s, periodNs, RangeChoice::Cursors, begin, uint32_t(s.size() - 1)};
  if (begin == 0) in.Range = RangeChoice::All;
  std::vector<Frame> out;
  for (const UartItem& i : DecodeUart(in, {ch, baud, UartParity::None, dataBits}).Items)
    out.push_back({i.Start - begin, i.StopBit ? i.Value : -1});
  return out;
}

// sigrok's frames: "Start bit" opens one, its data give the value, a "Frame
// error" before its "Stop bit" marks a low stop bit. A frame error with no
// frame open is a start bit high at its middle: no frame (nor in our list).
std::vector<Frame> SigrokUart(const std::vector<uint16_t>& words, uint64_t rateHz, int ch, int32_t baud, int dataBits) {
  RawFile raw(words);
  const auto a = Sigrok(
      raw, rateHz,
      "uart:rx=" + std::to_string(ch) + ":baudrate=" + std::to_string(baud) + ":data_bits=" + std::to_string(dataBits),
      "uart");                               // its stop bits are not in their row's class here: all of them
  auto isValue = [](const std::string& t) {  // the data, not a single data bit
    return t.size() >= 2 && t.find_first_not_of("0123456789ABCDEF") == std::string::npos;
  };
  std::vector<Frame> out;
  bool open = false;
  for (const Annotation& x : a) {
    if (x.Text == "Start bit") {
      out.push_back({x.Start, -2});
      open = true;
    } else if (x.Text == "Stop bit") {
      open = false;
    } else if (x.Text.find("Frame error") != std::string::npos) {
      if (open) out.back().Value = -1;
    } else if (open && out.back().Value == -2 && isValue(x.Text)) {
      out.back().Value = int(std::stoul(x.Text, nullptr, 16));
    }
  }
  return out;
}

// Both lists, frame by frame, over the frames that end inside the samples.
// Our rules are sigrok's (falling edge, every bit read at its middle, a
// missing stop bit waits for the line to rise), except that we take a run
// shorter than a quarter bit at a sampling point for a glitch: the lines
// compared here have no such run at a sampling point.
void CrossCheckUart(const std::vector<uint16_t>& s, uint32_t periodNs, uint32_t begin, int ch, int32_t baud,
                    size_t atLeast, int dataBits = 8) {
  const std::vector<uint16_t> fed(s.begin() + begin, s.end());
  std::vector<Frame> sig = SigrokUart(fed, uint64_t(std::llround(1e9 / periodNs)), ch, baud, dataBits);
  std::vector<Frame> ours = OurUart(s, periodNs, begin, ch, baud, dataBits);
  const double frameLen = 1e9 / periodNs / baud * (dataBits + 2);
  for (auto* l : {&sig, &ours})
    while (!l->empty() && (l->back().Value == -2 || double(l->back().Start) + frameLen >= double(fed.size())))
      l->pop_back();
  ASSERT_GE(sig.size(), atLeast);
  ASSERT_EQ(ours.size(), sig.size()) << "first ours " << (ours.empty() ? Frame{0, 0} : ours[0]) << ", sigrok's "
                                     << sig[0];
  for (size_t i = 0; i < sig.size(); ++i) {
    const bool same =
        ours[i].Value == sig[i].Value && ours[i].Start <= sig[i].Start && sig[i].Start <= ours[i].Start + 1;
    ASSERT_TRUE(same) << "frame " << i << ": ours " << ours[i] << ", sigrok's " << sig[i];
  }
}

// 115200 baud at 8, 10, 20 and 100 samples per bit; the capture starts
// shortly before a text line.
TEST(SigrokCrossCheck, ScenarioRs232AtSeveralSamplesPerBit) {
  for (double perBit : {8.0, 10.0, 20.0, 100.0}) {
    SCOPED_TRACE(perBit);
    const auto period = uint32_t(std::lround(1e9 / scenario::kUartBaud / perBit));
    const auto s = Scenario(2'990'000, period, size_t(2'300'000 / period));
    CrossCheckUart(s, period, 0, 0, scenario::kUartBaud, 25);
  }
}

// Ranges that start inside back-to-back characters, on high and low
// samples: both misframe alike and come back in step alike.
TEST(SigrokCrossCheck, ScenarioRs232FromInsideACharacter) {
  const uint32_t period = 868;  // 10 samples per bit
  const auto s = Scenario(3'000'000, period, 3 * 3'000'000 / period);
  for (uint32_t begin : {333u, 348u, 705u, 1012u, 1047u, 1555u}) {
    SCOPED_TRACE(testing::Message() << begin << ((s[begin] & 1) ? " high" : " low"));
    CrossCheckUart(s, period, begin, 0, scenario::kUartBaud, 50);
  }
}

TEST(SigrokCrossCheck, RealUartHelloWorldAt8Point7SamplesPerBit) {
  const auto s = test::SessionWords(Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr"), kSampleLimit);
  CrossCheckUart(s, 1000, 0, 0, 115200, 40);
  std::string text;
  for (const Frame& f : OurUart(s, 1000, 0, 0, 115200, 8)) text.push_back(char(f.Value));
  EXPECT_EQ(text.substr(0, 14), "Hello World!\r\n");
  for (uint32_t begin = 19; begin < 110; begin += 13) {  // inside the first characters, high and low
    SCOPED_TRACE(begin);
    CrossCheckUart(s, 1000, begin, 0, 115200, 35);
  }
}

TEST(SigrokCrossCheck, RealUartMax3232At100MHz) {
  const auto s = test::SessionWords(Fixture("uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr"), kSampleLimit);
  CrossCheckUart(s, 10, 0, 2, 57600, 12);
  const uint32_t first = uint32_t(OurUart(s, 10, 0, 2, 57600, 8).at(0).Start);
  for (uint32_t begin : {first + 300, first + 1000, first + 2500}) {  // in its bits 1, 5 and 14
    SCOPED_TRACE(begin);
    CrossCheckUart(s, 10, begin, 2, 57600, 10);
  }
}

// Messy lines at fractional samples per bit: characters at a rate off by
// up to 3 %, breaks, stop bits held low, start bits that begin late, low
// pulses of a quarter to half a bit on the idle line, idle gaps and none.
// No run is shorter than a quarter bit (see CrossCheckUart).
std::vector<uint16_t> MessyUart(std::mt19937& rng, double bit, int dataBits, size_t n) {
  test::Wave w(n);
  const auto quarter = size_t(std::ceil(bit / 4));
  size_t at = 3 + rng() % 40;
  bool high = true;  // the line before `at`
  while (double(at) + 40 * bit < double(n)) {
    const unsigned what = rng() % 16;
    const double drift = 1.0 + (int(rng() % 7) - 3) / 100.0;
    if (what == 0) {  // break, then at least a bit high
      const auto len = size_t((10 + rng() % 15) * bit);
      w.Set(0, at, at + len, false);
      at += len + size_t(bit * (1 + rng() % 3));
      high = true;
    } else if (what == 1) {  // a low pulse, far from any character
      at += size_t(2 * bit);
      w.Set(0, at, at + quarter + rng() % (size_t(bit / 2) - quarter + 1), false);
      at += size_t(2 * bit);
      high = true;
    } else {
      const size_t start = at;
      at = w.Uart(0, at, bit * drift, rng() & 0x1FF, dataBits, -1, what != 2);
      if (what == 3 && high) w.Set(0, start, start + rng() % size_t(bit * 0.3 + 1), true);  // late start
      high = what != 2;
      if (rng() % 4 == 0) {  // an idle gap
        at += quarter + size_t(rng() % size_t(3 * bit));
        high = true;
      }
    }
  }
  return w.s;
}

TEST(SigrokCrossCheck, MessyRs232Lines) {
  std::mt19937 rng(19);
  for (double bit : {4.34, 8.68, 10.0, 17.36, 52.08}) {
    for (int dataBits : {7, 8}) {
      const uint32_t period = 50;
      const auto baud = int32_t(std::llround(1e9 / period / bit));
      const auto s = MessyUart(rng, bit, dataBits, size_t(bit * 2500));
      for (uint32_t begin : {0u, uint32_t(rng() % size_t(bit * 30)) + 1}) {
        SCOPED_TRACE(testing::Message() << bit << " samples a bit, " << dataBits << " data bits, from " << begin);
        CrossCheckUart(s, period, begin, 0, baud, 100, dataBits);
      }
    }
  }
}

// --- I2C -------------------------------------------------------------------

// Tokens: "S" start, "Sr" repeated start, "P" stop, "xx" a byte, "A" ACK, "N" NACK.
std::vector<std::string> OurI2c(const std::vector<uint16_t>& s, uint32_t periodNs, int scl, int sda) {
  std::vector<std::string> out;
  for (const I2cItem& i : DecodeI2c({s, periodNs}, {scl, sda}).Items) {
    switch (i.What) {
      case I2cItem::Kind::Start: out.push_back("S"); break;
      case I2cItem::Kind::ReStart: out.push_back("Sr"); break;
      case I2cItem::Kind::Stop:
      case I2cItem::Kind::StopInAck: out.push_back("P"); break;
      case I2cItem::Kind::Ack: out.push_back("A"); break;
      case I2cItem::Kind::Nack: out.push_back("N"); break;
      case I2cItem::Kind::Byte: {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", i.Value);
        out.push_back(b);
      } break;
    }
  }
  return out;
}

std::vector<std::string> SigrokI2c(const std::vector<uint16_t>& s, uint64_t rateHz, int scl, int sda) {
  RawFile raw(s);
  const auto a = Sigrok(raw, rateHz, "i2c:scl=" + std::to_string(scl) + ":sda=" + std::to_string(sda),
                        "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write");
  std::vector<std::string> out;
  for (const Annotation& x : a) {
    const std::string& t = x.Text;
    char b[4];
    if (t == "Start") out.push_back("S");
    else if (t == "Start repeat") out.push_back("Sr");
    else if (t == "Stop") out.push_back("P");
    else if (t == "ACK") out.push_back("A");
    else if (t == "NACK") out.push_back("N");
    else if (t.rfind("Address write: ", 0) == 0 || t.rfind("Address read: ", 0) == 0) {
      const unsigned addr = unsigned(std::stoul(t.substr(t.find(':') + 2), nullptr, 16));
      std::snprintf(b, sizeof b, "%02X", (addr << 1 | (t[8] == 'r' ? 1u : 0u)) & 0xFF);
      out.push_back(b);
    } else if (t.rfind("Data write: ", 0) == 0 || t.rfind("Data read: ", 0) == 0) {
      out.push_back(t.substr(t.find(':') + 2));
    }
  }
  return out;
}

void CrossCheckI2c(const std::vector<uint16_t>& s, uint32_t periodNs, int scl, int sda, size_t atLeast) {
  const auto sig = SigrokI2c(s, uint64_t(std::llround(1e9 / periodNs)), scl, sda);
  auto ours = OurI2c(s, periodNs, scl, sda);
  ASSERT_GE(sig.size(), atLeast);
  // sigrok may report the last byte's bits of a transfer cut by the end; we
  // list a byte only at its eighth falling clock edge.
  ASSERT_GE(ours.size() + 2, sig.size());
  ours.resize(std::min(ours.size(), sig.size()));
  EXPECT_EQ(ours, std::vector<std::string>(sig.begin(), sig.begin() + long(ours.size())));
}

TEST(SigrokCrossCheck, ScenarioI2cAt200nsAnd1us) {
  for (uint32_t period : {200u, 1000u}) {
    SCOPED_TRACE(period);
    const auto s = Scenario(0, period, kSampleLimit);
    CrossCheckI2c(s, period, 1, 2, 40);
    // The transactions the scenario sends, in our listing.
    const auto ours = OurI2c(s, period, 1, 2);
    const std::vector<std::string> frame = {"S",  "A0", "A",  "10", "A",  "5A", "A",  "A5", "A",
                                            "P",  "S",  "A0", "A",  "10", "A",  "Sr", "A1", "A",
                                            "5A", "A",  "A5", "N",  "P",  "S",  "90", "N",  "P"};
    ASSERT_GE(ours.size(), frame.size());
    EXPECT_EQ(std::vector<std::string>(ours.begin(), ours.begin() + long(frame.size())), frame);
  }
}

TEST(SigrokCrossCheck, RealI2cRtcAt200kHz) {
  const auto s = test::SessionWords(Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr"), kSampleLimit);
  CrossCheckI2c(s, 5000, 0, 1, 100);
}

TEST(SigrokCrossCheck, RealI2cPortExpanderAt1MHz) {
  const auto s = test::SessionWords(Fixture("i2c_mcp23017_counter/mcp23017_counter_a_write.sr"), kSampleLimit);
  CrossCheckI2c(s, 1000, 7, 6, 100);
}

TEST(SigrokCrossCheck, RealI2cEepromAt1MHz) {
  const auto s = test::SessionWords(Fixture("i2c_cat24c256_eeprom/glasgow-firmware-flash.sr"), kSampleLimit);
  CrossCheckI2c(s, 1000, 0, 1, 1000);
}

// Stops and repeated starts while the acknowledge clock is high, after an
// ACK and after a NACK, between ordinary transfers.
TEST(SigrokCrossCheck, I2cConditionsDuringTheAcknowledgeClock) {
  test::Wave w(6000);
  test::I2cWriter m{w, 0, 1, 6, 20};
  auto ackThen = [&](bool ack, bool stop) {  // the ninth clock, then SDA moves while it is high
    m.Level(1, !ack);
    m.at += 6;
    m.Level(0, true);
    m.at += 6;
    m.Level(1, stop);
    m.at += 12;
    if (stop) return;
    m.Level(0, false);  // after the repeated start: SCL low, the next byte follows
    m.at += 6;
  };
  auto bits = [&](unsigned v) {
    for (int i = 7; i >= 0; --i) m.Bit((v >> i) & 1);
  };
  m.Start();
  bits(0xA0);
  ackThen(true, true);  // ACK, stop
  m.at += 30;
  m.Start();
  bits(0xA1);
  ackThen(false, false);  // NACK, repeated start
  m.Byte(0x90, true);
  bits(0x3C);
  ackThen(true, true);
  m.at += 30;
  m.Start();
  m.Byte(0x42, false);
  m.Stop();
  const auto ours = OurI2c(w.s, 1000, 0, 1);
  EXPECT_EQ(ours, (std::vector<std::string>{"S", "A0", "A", "P", "S", "A1", "N", "Sr", "90", "A", "3C", "A", "P", "S",
                                            "42", "N", "P"}));
  CrossCheckI2c(w.s, 1000, 0, 1, 17);
}

// --- SPI -------------------------------------------------------------------

struct SpiChannels {
  int cs, sck, miso, mosi;  // miso < 0: none (our decoder reads a spare channel)
};

void CrossCheckSpi(const std::vector<uint16_t>& s, uint32_t periodNs, SpiChannels c, const std::string& mode,
                   bool rising, size_t atLeast) {
  RawFile raw(s);
  const uint64_t rate = uint64_t(std::llround(1e9 / periodNs));
  std::string dec =
      "spi:clk=" + std::to_string(c.sck) + ":mosi=" + std::to_string(c.mosi) + ":cs=" + std::to_string(c.cs) + mode;
  if (c.miso >= 0) dec += ":miso=" + std::to_string(c.miso);
  SpiOptions o{c.cs, c.sck, c.miso >= 0 ? c.miso : 15, c.mosi, true, rising};
  const SpiResult ours = DecodeSpi({s, periodNs}, o);
  for (const char* line : {"mosi", "miso"}) {
    if (std::string(line) == "miso" && c.miso < 0) continue;
    SCOPED_TRACE(line);
    const auto a = Sigrok(raw, rate, dec, std::string("spi=") + line + "-data");
    ASSERT_GE(a.size(), atLeast);
    ASSERT_EQ(a.size(), ours.Words.size());
    for (size_t i = 0; i < a.size(); ++i) {
      const SpiWord& w = ours.Words[i];
      EXPECT_EQ(unsigned(std::stoul(a[i].Text, nullptr, 16)), unsigned(line[1] == 'o' ? w.Mosi : w.Miso)) << i;
      EXPECT_LE(a[i].Start, w.Start) << i;  // sigrok's word runs from the edge before our first sampling edge
    }
  }
}

TEST(SigrokCrossCheck, ScenarioSpiMode0) {
  for (uint32_t period : {50u, 200u}) {
    SCOPED_TRACE(period);
    const auto s = Scenario(0, period, kSampleLimit);
    CrossCheckSpi(s, period, {3, 4, 6, 5}, "", true, 100);
  }
}

TEST(SigrokCrossCheck, RealSpiAtmega32Mode0) {
  const auto s = test::SessionWords(Fixture("spi_atmega32_mode0/spi_atmega32_00.sr"), kSampleLimit);
  CrossCheckSpi(s, 2000, {0, 2, -1, 1}, "", true, 100);
}

TEST(SigrokCrossCheck, RealSpiAccelerometerMode3) {
  const auto s = test::SessionWords(Fixture("spi_adxl345_mode3/adxl345_registers.sr"), kSampleLimit);
  // Mode 3: the clock idles high and the data are taken on the rising edge.
  CrossCheckSpi(s, 500, {3, 0, 2, 1}, ":cpol=1:cpha=1", true, 20);
}

}  // namespace
}  // namespace zv
