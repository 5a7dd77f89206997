// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// I2C decoder: start, repeated start and stop conditions, every byte
// (address bytes shown like data) and every acknowledge bit on SCL and SDA.
#include <cstdint>
#include <vector>

#include "decoders/decode_frame.h"

namespace zv {

struct I2cOptions {
  int SclChannel = 0;  // 0..15 (CmbChnScl's item index)
  int SdaChannel = 1;  // 0..15 (CmbChnSda's item index)
};

// One list line between the header and the footer.
struct I2cItem {
  enum class Kind : uint8_t { Start, ReStart, Stop, StopInAck, Byte, Ack, Nack };
  Kind What = Kind::Start;
  uint64_t Start = 0;  // the span of its line
  uint64_t End = 0;
  uint8_t Value = 0;  // the byte (Kind::Byte)
};

struct I2cResult : DecodeResult {
  std::vector<I2cItem> Items;  // item k is list line k + 1, span entry k + 1
};

// Lines: header "解码开始：<pos>", "Start              @ <pos>",
// "Data = 0xA0 @ <pos>", "ACK              @ <pos>" / "NACK            @ <pos>"
// (the acknowledge clock's rising edge), "Stop              @ <pos>",
// "Stop: <pos>" (stop during the acknowledge clock, after that clock's ACK
// or NACK line), "ReStart         @ <pos>" (during the acknowledge clock also
// after its ACK or NACK line),
// footer "解码结束：<pos>". Entry k belongs to line k; header and footer hold
// the whole range.
// Throws DecodeRefused with "SCL与SDA不能设置为同一通道" when both are one
// channel (nothing decoded), std::invalid_argument for a channel out of range.
I2cResult DecodeI2c(const DecodeInput& in, const I2cOptions& opt);
// The same into r, reusing its storage (a window decoding again and again
// allocates once). r is untouched when the decode throws.
void DecodeI2c(const DecodeInput& in, const I2cOptions& opt, I2cResult& r);

inline constexpr const char* kTextI2cSameChannel = "SCL与SDA不能设置为同一通道";

}  // namespace zv
