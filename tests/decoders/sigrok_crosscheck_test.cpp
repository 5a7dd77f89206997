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
// - After a character without stop bit sigrok waits for the line to rise and
//   fall again; we take a line still low as the next start bit (a break gives
//   a run of items). The traffic compared here has no break.
// - A character cut off by the end of the samples: sigrok may still report
//   its data bits; we list nothing. Frames that do not end inside the
//   samples are left out of the comparison.
// - sigrok shows I2C addresses as 7 bits and the direction apart; we show
//   the byte on the wire (0x50 written is 0xA0).
#include <gtest/gtest.h>

#include <cmath>

#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "simulator/scenario.h"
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

std::string Fixture(const std::string& rel) { return std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/" + rel; }

// --- RS232 -----------------------------------------------------------------

struct Frame {
  uint64_t Start;
  int Value;         // -1 for a frame error
  uint64_t End = 0;  // ours: the character's last sample
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& o, const Frame& f) { return o << f.Start << ":" << f.Value; }

// Our characters over samples[begin..end], positions from begin.
std::vector<Frame> OurUart(const std::vector<uint16_t>& s, uint32_t periodNs, uint32_t begin, int ch, int32_t baud) {
  DecodeInput in{s, periodNs, RangeChoice::Cursors, begin, uint32_t(s.size() - 1)};
  if (begin == 0) in.Range = RangeChoice::All;
  std::vector<Frame> out;
  for (const UartItem& i : DecodeUart(in, {ch, baud}).Items) out.push_back({i.Start - begin, i.StopBit ? i.Value : -1, i.End - begin});
  return out;
}

// sigrok's frames (start bit position, data or -1 after a frame error),
// those that end inside n samples.
std::vector<Frame> SigrokUart(const std::vector<uint16_t>& words, uint64_t rateHz, int ch, int32_t baud) {
  RawFile raw(words);
  const auto a = Sigrok(raw, rateHz, "uart:rx=" + std::to_string(ch) + ":baudrate=" + std::to_string(baud),
                        "uart=rx-start:rx-data:rx-warnings");
  const double bit = double(rateHz) / double(baud);
  std::vector<Frame> out;
  for (const Annotation& x : a) {
    if (x.Text == "Start bit") {
      out.push_back({x.Start, -2});
    } else if (x.Text.size() == 2 && !out.empty() && out.back().Value == -2) {
      out.back().Value = int(std::stoul(x.Text, nullptr, 16));
    } else if (x.Text.find("Frame error") != std::string::npos && !out.empty()) {
      out.back().Value = -1;
    }
  }
  while (!out.empty() && (out.back().Value == -2 || out.back().Start + 10 * bit >= double(words.size())))
    out.pop_back();
  return out;
}

// Lock-step comparison. The two part only right after a frame error (where
// their rules for the next start bit differ, see above) and must meet again
// on a common start bit with the same result. A stop bit cut short by the
// next start bit is accepted by us once the line was high in the first half
// of its slot; sigrok samples it in its middle and reports a frame error
// (only misframed traffic, after a start inside a character, has such stop
// bits): there the two part too. Every other frame compared in step must
// agree exactly.
void CrossCheckUart(const std::vector<uint16_t>& s, uint32_t periodNs, uint32_t begin, int ch, int32_t baud,
                    size_t atLeast, bool mayPart = false) {
  const std::vector<uint16_t> fed(s.begin() + begin, s.end());
  const std::vector<Frame> sig = SigrokUart(fed, uint64_t(std::llround(1e9 / periodNs)), ch, baud);
  const std::vector<Frame> ours = OurUart(s, periodNs, begin, ch, baud);
  ASSERT_GE(sig.size(), atLeast);
  const double bitLen = 1e9 / periodNs / baud;
  size_t i = 0, j = 0, same = 0, skipped = 0;
  bool parted = false;
  while (i < sig.size() && j < ours.size()) {
    const int64_t d = int64_t(ours[j].Start) - int64_t(sig[i].Start);
    const bool together = std::abs(d) <= 1;
    if (!parted) {
      if (together) {
        const bool shortStop = ours[j].Value >= 0 && sig[i].Value < 0 &&
                               double(ours[j].End - ours[j].Start) < 9.5 * bitLen;
        if (!(mayPart && shortStop)) {
          EXPECT_EQ(ours[j].Value, sig[i].Value) << "frame at " << sig[i].Start;
        }
        parted = mayPart && sig[i].Value < 0;
        ++i, ++j, ++same;
        continue;
      }
      ADD_FAILURE() << "parted without a frame error at " << sig[i].Start << " / " << ours[j].Start;
      return;
    }
    if (together && ours[j].Value == sig[i].Value && ours[j].Value >= 0) {
      parted = false;  // met again: compare from here in step
      continue;
    }
    if (together) ++i, ++j;
    else if (d < 0) ++j;
    else ++i;
    ++skipped;
  }
  EXPECT_GE(same, atLeast) << skipped << " frames apart";
  if (!mayPart) {
    EXPECT_EQ(skipped, 0u);
  }
  // Whatever is left is sigrok's tail that ends past the samples, or ours.
  EXPECT_LE(sig.size() - i + ours.size() - j, 1u);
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

TEST(SigrokCrossCheck, ScenarioRs232FromInsideACharacter) {
  const uint32_t period = 868;  // 10 samples per bit
  const auto s = Scenario(3'000'000, period, 3 * 3'000'000 / period);
  // Inside character 3 ('l'), in its low data bits, and inside a high bit.
  for (uint32_t begin : {uint32_t(3 * 10 * 10 + 33), uint32_t(3 * 10 * 10 + 48), uint32_t(7 * 10 * 10 + 5)}) {
    SCOPED_TRACE(begin);
    CrossCheckUart(s, period, begin, 0, scenario::kUartBaud, 50, true);
  }
}

TEST(SigrokCrossCheck, RealUartHelloWorldAt8Point7SamplesPerBit) {
  const auto s = test::SessionWords(Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr"), kSampleLimit);
  CrossCheckUart(s, 1000, 0, 0, 115200, 40);
  std::string text;
  for (const Frame& f : OurUart(s, 1000, 0, 0, 115200)) text.push_back(char(f.Value));
  EXPECT_EQ(text.substr(0, 14), "Hello World!\r\n");
}

TEST(SigrokCrossCheck, RealUartMax3232At100MHz) {
  const auto s = test::SessionWords(Fixture("uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr"), kSampleLimit);
  CrossCheckUart(s, 10, 0, 2, 57600, 12);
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
    const std::vector<std::string> frame = {"S", "A0", "A", "10", "A", "5A", "A", "A5", "A", "P",
                                            "S", "A0", "A", "10", "A", "Sr", "A1", "A", "5A", "A", "A5", "N", "P",
                                            "S", "90", "N", "P"};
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

// --- SPI -------------------------------------------------------------------

struct SpiChannels {
  int cs, sck, miso, mosi;  // miso < 0: none (our decoder reads a spare channel)
};

void CrossCheckSpi(const std::vector<uint16_t>& s, uint32_t periodNs, SpiChannels c, const std::string& mode,
                   bool rising, size_t atLeast) {
  RawFile raw(s);
  const uint64_t rate = uint64_t(std::llround(1e9 / periodNs));
  std::string dec = "spi:clk=" + std::to_string(c.sck) + ":mosi=" + std::to_string(c.mosi) +
                    ":cs=" + std::to_string(c.cs) + mode;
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
