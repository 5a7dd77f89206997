// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/i2c.h"

#include <stdexcept>

#include "decoders/changes.h"

namespace zv {

namespace {

constexpr char kStartText[] = "Start              @ ";
constexpr char kStopText[] = "Stop              @ ";
constexpr char kStopInAckText[] = "Stop: ";
constexpr char kReStartText[] = "ReStart         @ ";
constexpr char kAckText[] = "ACK              @ ";
constexpr char kNackText[] = "NACK            @ ";

// The words of a store by blocks as the scan reads them, change by change:
// (*this)[j] is sample j at the change being read, (*this)[j - 1] the word
// before it (in the channels walked).
struct StoreWords {
  const SampleStore& s;
  uint64_t at = 0;
  uint16_t before = 0, word = 0;
  uint16_t operator[](uint64_t j) const { return j == at ? word : before; }
};

// Calls f(j) at every change of mask in begin < j <= end, words[j] and
// words[j - 1] reading its words (one array: the scan of changes.h).
using zv::ForEachChange;
template <class F>
void ForEachChange(StoreWords& words, uint64_t begin, uint64_t end, uint16_t mask, F&& f) {
  words.before = words.s.At(begin);
  words.s.ForEachChange(begin, end, mask, [&](uint64_t k, uint16_t w) {
    words.at = k;
    words.word = w;
    f(k);
    words.before = w;
  });
}

class I2cScan {
 public:
  I2cScan(const DecodeInput& in, I2cResult& r) : period_(in.Rate), r_(r) {}

  // A line at sample `at` with its span.
  template <size_t N>
  void Line(const char (&text)[N], uint64_t at, DecodeSpan span, I2cItem::Kind kind, uint8_t value = 0) {
    LineWriter(r_.Lines).Put(text).Pos(at, period_).End(int32_t(r_.Spans.size()));
    r_.Spans.push_back(span);
    r_.Items.push_back({kind, span.StartIdx, span.EndIdx, value});
  }
  void ByteLine(uint8_t value, uint64_t at, DecodeSpan span) {
    LineWriter(r_.Lines).Put("Data = 0x").Hex(value, 2).Put(" @ ").Pos(at, period_).End(int32_t(r_.Spans.size()));
    r_.Spans.push_back(span);
    r_.Items.push_back({I2cItem::Kind::Byte, span.StartIdx, span.EndIdx, value});
  }

  // Over one array (Words: const uint16_t*) or a store by blocks
  // (StoreWords&).
  template <class Words>
  void Run(Words s, uint64_t begin, uint64_t end, uint16_t sclMask, uint16_t sdaMask) {
    const uint16_t both = uint16_t(sclMask | sdaMask);
    int state = 0;
    bool startPending = false;
    uint8_t value = 0;
    uint64_t byteStart = 0;
    bool nack = false;
    uint64_t ackIdx = 0;
    // Every step below needs a change of SCL or SDA.
    // Inlined whole: the scan's state stays in registers.
    ForEachChange(
        s, begin, end, both, [&](uint64_t j) __attribute__((always_inline)) {
          const uint16_t prev = s[j - 1], cur = s[j];
          const bool pScl = prev & sclMask, pSda = prev & sdaMask;
          const bool scl = cur & sclMask, sda = cur & sdaMask;
          const bool sclFalls = pScl && !scl, sclRises = !pScl && scl, sclHigh = pScl && scl;
          const bool sdaFalls = pSda && !sda, sdaRises = !pSda && sda;
          // SDA moving while SCL stays high ends the byte or acknowledge in
          // progress: rising is a stop, falling a repeated start.
          auto StopOrReStart = [&](const auto& stopText, I2cItem::Kind stopKind) {
            if (sdaRises) {
              Line(stopText, j, {j, j}, stopKind);
            } else {
              startPending = true;
              Line(kReStartText, j, {j, j}, I2cItem::Kind::ReStart);
            }
            state = 0;
          };
          if (state == 0) {
            if (sclHigh && sdaFalls) {
              startPending = true;
              Line(kStartText, j, {j, j}, I2cItem::Kind::Start);
            }
            if (startPending && sclFalls) {
              state = 1;
              value = 0;
              startPending = false;
            }
          } else if (state <= 8) {
            if (sclFalls) {
              if (++state == 9) ByteLine(value, j, {byteStart, j});
            } else if (sclHigh && (sdaRises || sdaFalls)) {
              StopOrReStart(kStopText, I2cItem::Kind::Stop);
            } else if (sclRises) {
              if (state == 1) {
                byteStart = j;
                value = 0;
              }
              if (sda) value = uint8_t(value + (1u << (8 - state)));
            }
          } else if (state == 9) {
            // The acknowledge bit was read at the clock's rising edge: it is
            // listed whether the clock falls or a stop or repeated start ends it.
            auto Acknowledge = [&] {
              if (nack) Line(kNackText, ackIdx, {ackIdx, j}, I2cItem::Kind::Nack);
              else Line(kAckText, ackIdx, {ackIdx, j}, I2cItem::Kind::Ack);
            };
            if (sclFalls) {
              state = 1;
              Acknowledge();
            } else if (sclHigh && (sdaRises || sdaFalls)) {
              Acknowledge();
              StopOrReStart(kStopInAckText, I2cItem::Kind::StopInAck);
            } else if (sclRises) {
              nack = sda;
              ackIdx = j;
            }
          } else {
            state = 0;
          }
        });
  }

 private:
  SampleRate period_;
  I2cResult& r_;
};

}  // namespace

void DecodeI2c(const DecodeInput& in, const I2cOptions& opt, I2cResult& r) {
  if (opt.SclChannel < 0 || opt.SclChannel > 15 || opt.SdaChannel < 0 || opt.SdaChannel > 15)
    throw std::invalid_argument("I2C channels must be 0..15");
  if (opt.SclChannel == opt.SdaChannel) throw DecodeRefused(kTextI2cSameChannel);
  r.Items.clear();
  if (!BeginDecode(in, r)) return;
  const SampleRate& period = in.Rate;
  const SampleRange range = r.Range;
  LineWriter(r.Lines).Put("解码开始：").Pos(range.Start, period).End(0);
  r.Spans.push_back({range.Start, range.End});
  const auto scl = uint16_t(1u << opt.SclChannel), sda = uint16_t(1u << opt.SdaChannel);
  if (const uint16_t* s = in.Samples.Flat()) {
    I2cScan(in, r).Run<const uint16_t*>(s, range.Start, range.End, scl, sda);
  } else {
    StoreWords words{in.Samples.Store()};
    I2cScan(in, r).Run<StoreWords&>(words, range.Start, range.End, scl, sda);
  }
  LineWriter(r.Lines).Put("解码结束：").Pos(range.End, period).End(int32_t(r.Spans.size()));
  r.Spans.push_back({range.Start, range.End});
}

I2cResult DecodeI2c(const DecodeInput& in, const I2cOptions& opt) {
  I2cResult r;
  DecodeI2c(in, opt, r);
  return r;
}

}  // namespace zv
