// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// RS232 decoder: asynchronous characters on one channel (idle high, one low
// start bit, 6 to 9 data bits LSB first, optional parity bit, high stop bit).
#include <cstdint>
#include <vector>

#include "decoders/decode_frame.h"

namespace zv {

enum class UartParity { None = 0, Odd = 1, Even = 2 };  // CmbParity's item index

struct UartOptions {
  int Channel = 0;                       // 0..15: bit of the sample word (CmbChn's item index)
  int32_t Baud = 9600;                   // EdtBound's value
  UartParity Parity = UartParity::None;  // a parity bit follows the data (not checked)
  int DataBits = 8;                      // 6..9
};

// One listed character.
struct UartItem {
  uint64_t Start = 0;         // CharStart
  uint64_t End = 0;           // CharEnd
  uint16_t Value = 0;         // data bits (0 for a character without stop bit)
  bool StopBit = true;        // false: "数据：Error，没有检测到停止位"
  uint64_t MeasuredBaud = 0;  // the "实际波特率" figure (0 without stop bit)
};

struct UartResult : DecodeResult {
  std::vector<UartItem> Items;  // item k has span entry k
};

// Working figures of a decode, from the baud rate and the period.
struct UartTiming {
  double Nominal = 0;    // samples per bit, exact: the bit positions
  uint64_t BitLen = 0;   // trunc(trunc(Nominal) * 98 / 100); 0 (under two samples a bit) decodes nothing
  uint64_t HalfBit = 0;  // BitLen / 2
};
// Throws ConversionError for a baud rate or period of 0 or less.
UartTiming UartTimingOf(int32_t baud, const SampleRate& rate);

// A character starts at a falling edge (the line high before it) whose
// start bit is still low at its middle; every bit is read at its middle,
// counted from that edge, where a run of the other level shorter than a
// quarter bit is a glitch and not the bit. A stop bit low at its middle is
// listed as missing, and the next start bit waits for the line to be high
// again (a break gives one such item). The character ends one bit after its
// stop bit's first high sample, or one sample before the next start bit.
// Lines: header "<pos>：解码开始"; per character "<pos>：开始", "<pos>：结束",
// "数据：0x55" and "实际波特率：9615" (or "数据：Error，没有检测到停止位");
// footer "<pos>：解码结束". Header and footer select no span.
// Throws ConversionError for a baud rate of 0 or less (nothing decoded),
// std::invalid_argument for a channel or data-bit count out of range.
UartResult DecodeUart(const DecodeInput& in, const UartOptions& opt);
// The same into r, reusing its storage (a window decoding again and again
// allocates once). r is untouched when the decode throws.
void DecodeUart(const DecodeInput& in, const UartOptions& opt, UartResult& r);

inline constexpr const char* kTextUartNoStop = "数据：Error，没有检测到停止位";

}  // namespace zv
