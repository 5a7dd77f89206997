#include "decoders/uart.h"

#include <cmath>
#include <stdexcept>

#include "model/errors.h"

namespace zv {

UartTiming UartTimingOf(int32_t baud, const SampleRate& rate) {
  if (baud <= 0 || !rate.HasTimeBase()) throw ConversionError("Floating point division by zero");
  UartTiming t;
  t.Nominal = rate.SamplesPerBit(baud);
  const auto whole = uint32_t(t.Nominal);
  t.BitLen = uint32_t(whole * 98.0 / 100.0);
  t.HalfBit = t.BitLen / 2;
  return t;
}

namespace {

// The character being received.
struct Char {
  uint32_t Start = 0;
  uint64_t LowSamples = 0;
  uint32_t LowBits = 0;
  uint16_t Value = 0;
};

class UartScan {
 public:
  UartScan(const DecodeInput& in, const UartOptions& opt, const UartTiming& t, UartResult& r)
      : s_(in.Samples.data()), mask_(uint16_t(1u << opt.Channel)), period_(in.Rate), t_(t), r_(r) {
    dataBits_ = opt.DataBits;
    parity_ = opt.Parity != UartParity::None;
    // Bit k after the start bit ends round(k * Nominal) samples after it:
    // every bit gets its exact share, so the sampling point does not walk.
    const int bits = dataBits_ + (parity_ ? 1 : 0) + 1;
    off_[0] = 0;
    for (int k = 1; k <= bits; ++k) off_[k] = uint32_t(std::llround(k * t.Nominal));
    stopLen_ = off_[bits] - off_[bits - 1];
    stopHalf_ = stopLen_ / 2;
  }

  void Run(uint32_t j, uint32_t end) {
    if (t_.BitLen == 0) return;  // no start bit can ever qualify
    // A line low at the start of the range is inside a character: no start
    // bit until it has been high.
    while (j <= end && Low(j)) ++j;
    bool endWasLow = false;
    while (j <= end) {
      // Start bit: BitLen low samples in a row.
      while (j <= end && !Low(j)) ++j;
      if (j > end) return;
      Char c;
      if (endWasLow) {
        c.Start = j - 1;
        c.LowSamples = 1;
      } else {
        c.Start = j;
      }
      c.LowBits = 1;
      endWasLow = false;
      uint32_t phase = 1;
      uint32_t q = j;  // sample at which the start bit qualifies
      while (phase < t_.BitLen) {
        if (++q > end) return;
        if (!Low(q)) break;
        ++c.LowSamples;
        ++phase;
      }
      if (phase < t_.BitLen) {  // a low pulse shorter than BitLen: dropped
        j = q;
        continue;
      }
      // Data and parity bits: [q + 1 + off[n-1], q + off[n]].
      const int dp = dataBits_ + (parity_ ? 1 : 0);
      if (uint64_t(q) + off_[dp] > end) return;  // cut off by the range end
      const uint32_t first = q + 1;
      for (uint32_t i = first; i <= q + off_[dp]; ++i) c.LowSamples += Low(i);
      for (int n = 1; n <= dataBits_; ++n) {
        const uint32_t at = first + off_[n - 1] + (off_[n] - off_[n - 1]) / 2;
        if (Low(at)) ++c.LowBits;
        else c.Value = uint16_t(c.Value | (1u << (n - 1)));
      }
      if (parity_) {
        const uint32_t half = (off_[dp] - off_[dp - 1]) / 2;
        if (half > 0 && Low(first + off_[dp - 1] + half - 1)) ++c.LowBits;
      }
      // Stop phase.
      j = q + off_[dp] + 1;
      phase = 0;
      bool stopSeen = false;
      for (;; ++j) {
        if (j > end) return;
        const bool low = Low(j);
        if (low) ++c.LowSamples;
        ++phase;
        if (phase == stopLen_ || (stopSeen && (low || j == end))) {
          if (low) {
            Normal(c, j - 1);
            endWasLow = true;
          } else {
            Normal(c, j);
          }
          break;
        }
        if (!stopSeen) {
          if (!low) {
            stopSeen = true;
            phase = 0;
          } else if (phase == stopHalf_) {
            Missing(c, j);
            break;
          }
        }
      }
      ++j;
    }
  }

 private:
  bool Low(uint32_t j) const { return (s_[j] & mask_) == 0; }

  void Normal(const Char& c, uint32_t charEnd) {
    const uint32_t baud = period_.BaudOf(c.LowSamples, c.LowBits);
    const auto entry = int32_t(r_.Spans.size());
    Listing& l = r_.Lines;
    LineWriter(l).Pos(c.Start, period_).Put("：开始").End(entry);
    LineWriter(l).Pos(charEnd, period_).Put("：结束").End(entry);
    LineWriter(l).Put("数据：0x").Hex(c.Value, 2).End(entry);
    LineWriter(l).Put("实际波特率：").Dec(baud).End(entry);
    r_.Spans.push_back({c.Start, charEnd});
    r_.Items.push_back({c.Start, charEnd, c.Value, true, baud});
  }

  void Missing(const Char& c, uint32_t charEnd) {
    const auto entry = int32_t(r_.Spans.size());
    Listing& l = r_.Lines;
    LineWriter(l).Pos(c.Start, period_).Put("：开始").End(entry);
    LineWriter(l).Pos(charEnd, period_).Put("：结束").End(entry);
    l.Add(kTextUartNoStop, entry);
    r_.Spans.push_back({c.Start, charEnd});
    r_.Items.push_back({c.Start, charEnd, 0, false, 0});
  }

  const uint16_t* s_;
  uint16_t mask_;
  SampleRate period_;
  UartTiming t_;
  UartResult& r_;
  int dataBits_ = 8;
  bool parity_ = false;
  uint32_t off_[12] = {};
  uint32_t stopLen_ = 0;
  uint32_t stopHalf_ = 0;
};

}  // namespace

void DecodeUart(const DecodeInput& in, const UartOptions& opt, UartResult& r) {
  if (opt.Channel < 0 || opt.Channel > 15) throw std::invalid_argument("RS232 channel must be 0..15");
  if (opt.DataBits < 6 || opt.DataBits > 9) throw std::invalid_argument("RS232 data bits must be 6..9");
  const UartTiming t = UartTimingOf(opt.Baud, in.Rate);
  r.Items.clear();
  if (!BeginDecode(in, r)) return;
  const SampleRate& period = in.Rate;
  LineWriter(r.Lines).Pos(r.Range.Start, period).Put("：解码开始").End(Listing::kNoEntry);
  UartScan(in, opt, t, r).Run(r.Range.Start, r.Range.End);
  LineWriter(r.Lines).Pos(r.Range.End, period).Put("：解码结束").End(Listing::kNoEntry);
}

UartResult DecodeUart(const DecodeInput& in, const UartOptions& opt) {
  UartResult r;
  DecodeUart(in, opt, r);
  return r;
}

}  // namespace zv
