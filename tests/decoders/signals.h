// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builders of sample words for the decoder tests: levels over sample ranges
// and the waveforms of RS232 characters, I2C transactions and SPI words.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "decoders/decode_frame.h"

namespace zv::test {

struct Wave {
  std::vector<uint16_t> s;
  explicit Wave(size_t n, uint16_t init = 0xFFFF) : s(n, init) {}

  // Channel ch (0-based) at level over [from, to).
  void Set(int ch, size_t from, size_t to, bool level) {
    for (size_t i = from; i < to && i < s.size(); ++i)
      s[i] = level ? uint16_t(s[i] | (1u << ch)) : uint16_t(s[i] & ~(1u << ch));
  }
  // From `from` to the end.
  void From(int ch, size_t from, bool level) { Set(ch, from, s.size(), level); }

  // One RS232 character starting at sample `at`: start bit, data LSB first,
  // optional parity level (-1: none), stop bits at stopLevel. Bit b spans
  // [at + round(b * bitLen), at + round((b + 1) * bitLen)). Returns the
  // sample after the last stop bit.
  size_t Uart(int ch, size_t at, double bitLen, unsigned value, int dataBits = 8, int parity = -1,
              bool stopLevel = true, int stopBits = 1) {
    std::vector<bool> bits{false};
    for (int i = 0; i < dataBits; ++i) bits.push_back((value >> i) & 1);
    if (parity >= 0) bits.push_back(parity != 0);
    for (int i = 0; i < stopBits; ++i) bits.push_back(stopLevel);
    for (size_t b = 0; b < bits.size(); ++b)
      Set(ch, at + size_t(std::llround(b * bitLen)), at + size_t(std::llround((b + 1) * bitLen)), bits[b]);
    return at + size_t(std::llround(bits.size() * bitLen));
  }

  DecodeInput Input(uint32_t periodNs) const { return {std::span<const uint16_t>(s), periodNs}; }
};

// I2C master on SCL/SDA with a quarter bit of q samples; `at` moves on.
struct I2cWriter {
  Wave& w;
  int scl, sda;
  size_t q;
  size_t at;
  void Level(int ch, bool v) { w.From(ch, at, v); }
  void Start() {  // bus idle or after an acknowledge (SCL low): SDA falls while SCL high
    Level(sda, true);
    at += q;
    Level(scl, true);
    at += q;
    Level(sda, false);
    at += q;
    Level(scl, false);
    at += q;
  }
  void Bit(bool v) {  // SCL low on entry
    Level(sda, v);
    at += q;
    Level(scl, true);
    at += 2 * q;
    Level(scl, false);
    at += q;
  }
  void Byte(unsigned v, bool ack) {
    for (int i = 7; i >= 0; --i) Bit((v >> i) & 1);
    Bit(!ack);
  }
  void Stop() {
    Level(sda, false);
    at += q;
    Level(scl, true);
    at += q;
    Level(sda, true);
    at += 2 * q;
  }
};

// SPI mode 0 master: CS low, per bit data set while SCK low, SCK high, low.
struct SpiWriter {
  Wave& w;
  int cs, sck, miso, mosi;
  size_t half;  // samples per half clock
  size_t at;
  void Select(bool low) {
    w.From(cs, at, !low);
    at += half;
  }
  void Bit(bool mi, bool mo) {
    w.From(miso, at, mi);
    w.From(mosi, at, mo);
    at += half;
    w.From(sck, at, true);
    at += half;
    w.From(sck, at, false);
  }
  // The first `bits` bits of the words, most significant first.
  void Word(unsigned mi, unsigned mo, int bits = 8) {
    for (int i = 7; i > 7 - bits; --i) Bit((mi >> i) & 1, (mo >> i) & 1);
  }
};

}  // namespace zv::test
