// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Captures at rates whose sample period is no whole number of ns (16, 12 and
// 24 MHz, the rates of the common cheap analysers): our decoders find the
// same items as sigrok's at the same sample numbers, and list their times
// exactly. A real 16 MHz session (a radio transceiver's SPI), and synthetic
// RS232 and SPI lines sampled at 12 and 24 MHz.
#include <gtest/gtest.h>

#include "decoders/spi.h"
#include "decoders/uart.h"
#include "files/capture_loader.h"
#include "tests/common/capture_edit.h"
#include "tests/decoders/sigrok_oracle.h"

namespace zv {
namespace {

using test::Annotation;
using test::RawFile;
using test::Sigrok;
using U128 = unsigned __int128;

constexpr uint64_t kPs = 1000000000000ull;

// SPI words of ours and sigrok's, value by value; sigrok's word runs from
// the clock edge before our first sampling edge, so it starts at or before
// ours and within one clock.
void CrossCheckSpi(const std::vector<uint16_t>& s, const SampleRate& rate, const SpiOptions& o, size_t atLeast) {
  const SpiResult ours = DecodeSpi({s, rate}, o);
  RawFile raw(s);
  const std::string dec = "spi:clk=" + std::to_string(o.SckChannel) + ":mosi=" + std::to_string(o.MosiChannel) +
                          ":miso=" + std::to_string(o.MisoChannel) + ":cs=" + std::to_string(o.CsChannel);
  for (const char* line : {"mosi", "miso"}) {
    SCOPED_TRACE(line);
    const std::vector<Annotation> a = Sigrok(raw, *rate.WholeHz(), dec, std::string("spi=") + line + "-data");
    ASSERT_GE(a.size(), atLeast);
    ASSERT_EQ(a.size(), ours.Words.size());
    for (size_t i = 0; i < a.size(); ++i) {
      const SpiWord& w = ours.Words[i];
      EXPECT_EQ(unsigned(std::stoul(a[i].Text, nullptr, 16)), unsigned(line[1] == 'o' ? w.Mosi : w.Miso)) << i;
      EXPECT_LE(a[i].Start, w.Start) << i;
      EXPECT_LE(w.End, a[i].End + 1) << i;
    }
  }
  // Every word's lines name its samples at their exact times.
  const std::vector<std::string> lines = ours.Lines.Lines();
  for (size_t i = 0; i < ours.Words.size(); ++i) {
    EXPECT_EQ(lines[1 + 4 * i], "Data Start:" + FormatPosition(ours.Words[i].Start, rate)) << i;
    EXPECT_EQ(lines[2 + 4 * i], "Data End:" + FormatPosition(ours.Words[i].End, rate)) << i;
  }
}

TEST(AnyRateCrossCheck, RealSpiTransceiverAt16MHz) {
  const LoadedCapture lc =
      LoadCapture(std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/spi_cc1101_16mhz/cc1101-read-write.sr");
  ASSERT_EQ(lc.Rate(), SampleRate::OfPs(62500));
  const std::vector<uint16_t> s(test::Words(*lc.St).begin(), test::Words(*lc.St).begin() + lc.St->AddrEnd + 1);
  // MOSI = 1, CLK = 2, MISO = 3, CS = 6; mode 0, CS active low.
  const SpiOptions o{5, 1, 2, 0, true, true};
  CrossCheckSpi(s, lc.Rate(), o, 10);
  // sigrok's first word is samples 104-136: 6.5 us to 8.5 us.
  const SpiResult r = DecodeSpi({s, lc.Rate()}, o);
  ASSERT_FALSE(r.Words.empty());
  EXPECT_EQ(r.Lines.Line(1), "Data Start:" + std::to_string(r.Words[0].Start) + " / " +
                                 SampleRate::OfHz(16000000).TimeText(r.Words[0].Start));
  EXPECT_EQ(FormatTime(104, lc.Rate()), "6.5us");
  EXPECT_EQ(FormatTime(136, lc.Rate()), "8.5us");
}

// A line sampled at rateHz: the level of each channel at t = k / rate, with
// times in ps worked out exactly.
class Line {
 public:
  Line(uint64_t rateHz, size_t n) : rate_(rateHz), s_(n, 0xFFFF) {}
  // 8N1 characters on channel ch from t0 ps, one idle bit between them.
  void Uart(int ch, uint64_t t0, uint32_t baud, const std::string& text) {
    for (size_t k = 0; k < s_.size(); ++k) {
      const U128 t = U128(k) * kPs;  // t * rate, in ps*Hz
      const U128 start = U128(t0) * rate_;
      if (t < start) continue;
      const uint64_t bit = uint64_t((t - start) * baud / (U128(rate_) * kPs));  // bits since t0
      const size_t c = bit / 11, b = bit % 11;
      if (c >= text.size()) continue;
      const bool high = b == 0 ? false : b <= 8 ? ((uint8_t(text[c]) >> (b - 1)) & 1) != 0 : true;
      Set(k, ch, high);
    }
  }
  // Mode-0 SPI words, MSB first, with CS low round each, on cs/sck/mosi/miso
  // from t0 ps with a clock of clockHz; the words are a clock apart.
  void Spi(int cs, int sck, int mosi, int miso, uint64_t t0, uint64_t clockHz, const std::vector<int>& words) {
    for (size_t k = 0; k < s_.size(); ++k) {
      Set(k, sck, false);
      const U128 t = U128(k) * kPs, start = U128(t0) * rate_;
      if (t < start) continue;
      const uint64_t half = uint64_t((t - start) * clockHz * 2 / (U128(rate_) * kPs));  // half clocks since t0
      const size_t w = half / 20, h = half % 20;  // a word: 1 half clock lead, 16 of data, 3 after
      if (w >= words.size()) continue;
      const bool inWord = h >= 1 && h <= 17;
      Set(k, cs, !inWord);
      if (!inWord) continue;
      const int bit = int(h - 1) / 2;  // 0..8; 8 is the lead-out half clock
      const int v = words[w], back = 0xFF - words[w];
      if (bit < 8) {
        Set(k, mosi, ((v >> (7 - bit)) & 1) != 0);
        Set(k, miso, ((back >> (7 - bit)) & 1) != 0);
        Set(k, sck, (h - 1) % 2 == 1);  // data set up on the low half, taken on the rising edge
      }
    }
  }
  const std::vector<uint16_t>& Samples() const { return s_; }

 private:
  void Set(size_t k, int ch, bool high) { s_[k] = uint16_t(high ? s_[k] | (1u << ch) : s_[k] & ~(1u << ch)); }
  uint64_t rate_;
  std::vector<uint16_t> s_;
};

// sigrok's characters: the sample of each "Start bit" and the data value.
std::vector<std::pair<uint64_t, int>> SigrokChars(const std::vector<uint16_t>& s, uint64_t rateHz, uint32_t baud) {
  RawFile raw(s);
  std::vector<std::pair<uint64_t, int>> out;
  for (const Annotation& a : Sigrok(raw, rateHz, "uart:rx=0:baudrate=" + std::to_string(baud), "uart")) {
    if (a.Text == "Start bit") out.push_back({a.Start, -1});
    else if (!out.empty() && out.back().second < 0 && a.Text.size() == 2 &&
             a.Text.find_first_not_of("0123456789ABCDEF") == std::string::npos)
      out.back().second = int(std::stoul(a.Text, nullptr, 16));
  }
  return out;
}

TEST(AnyRateCrossCheck, SyntheticRs232AndSpiAt12And24MHz) {
  const std::string text = "Zorvane\r\n";
  for (uint64_t rateHz : {12000000ull, 24000000ull}) {
    SCOPED_TRACE(rateHz);
    const SampleRate rate = SampleRate::OfHz(rateHz);
    // 1 ms and one sample more: the decode range ends at exactly 1.000083333 ms
    // at both rates (12001 and 24002 samples of 83.3 and 41.7 ns).
    Line line(rateHz, size_t(rateHz / 1000 + rateHz / 12000000 + 1));
    line.Uart(0, 20000000, 115200, text);  // from 20 us
    line.Spi(1, 2, 3, 4, 10000000, 1000000, {0x00, 0x5A, 0xA5, 0xFF, 0x81, 0x3C});
    const std::vector<uint16_t>& s = line.Samples();

    const UartResult u = DecodeUart({s, rate}, {0, 115200, UartParity::None, 8});
    const auto sig = SigrokChars(s, rateHz, 115200);
    ASSERT_EQ(u.Items.size(), text.size());
    ASSERT_EQ(sig.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(u.Items[i].Value, uint8_t(text[i])) << i;
      EXPECT_EQ(sig[i].second, uint8_t(text[i])) << i;
      EXPECT_LE(u.Items[i].Start, sig[i].first) << i;
      EXPECT_LE(sig[i].first, u.Items[i].Start + 1) << i;
      EXPECT_NEAR(double(u.Items[i].MeasuredBaud), 115200, 1200) << i;
    }
    const std::vector<std::string> l = u.Lines.Lines();
    // The first start bit falls at exactly 20 us: sample 240 at 12 MHz, 480 at 24 MHz.
    EXPECT_EQ(l[1], std::to_string(rateHz / 50000) + " / 20us：开始");
    EXPECT_EQ(l[0], "0 / 0ns：解码开始");
    EXPECT_EQ(l.back(), std::to_string(s.size() - 1) + " / 1.000083333ms：解码结束");

    CrossCheckSpi(s, rate, {1, 2, 4, 3, true, true}, 6);
  }
}

}  // namespace
}  // namespace zv
