// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// SPI decoder: 8-bit words on CS (active low), SCK, MISO and MOSI, taken on
// the chosen SCK edge, most or least significant bit first.
#include <cstdint>
#include <vector>

#include "decoders/decode_frame.h"

namespace zv {

struct SpiOptions {
  int CsChannel = 0;  // 0..15 (the channel boxes' item indexes)
  int SckChannel = 1;
  int MisoChannel = 2;
  int MosiChannel = 3;
  bool MsbFirst = true;    // "MSB First" / "LSB First"
  bool RisingEdge = true;  // "上升沿" / "下降沿"
};

struct SpiWord {
  uint64_t Start = 0;  // sampling edge of the first bit (WordStart)
  uint64_t End = 0;    // sampling edge of the eighth bit
  uint8_t Miso = 0;
  uint8_t Mosi = 0;
};

struct SpiResult : DecodeResult {
  std::vector<SpiWord> Words;  // word k has span entry k + 1
};

// Lines: header "解码开始：<pos>" (entry 0: the whole range); per word
// "Data Start:<pos>", "Data End:<pos>", "MISO = 0x3C", "MOSI = 0xA5"
// (line k selects entry (k - 1) / 4 + 1); footer "解码结束：<pos>" (entry 0).
// Throws DecodeRefused with "不能设置为同一通道" when all four are one
// channel, std::invalid_argument for a channel out of range.
SpiResult DecodeSpi(const DecodeInput& in, const SpiOptions& opt);
// The same into r, reusing its storage (a window decoding again and again
// allocates once). r is untouched when the decode throws.
void DecodeSpi(const DecodeInput& in, const SpiOptions& opt, SpiResult& r);

inline constexpr const char* kTextSpiSameChannel = "不能设置为同一通道";

}  // namespace zv
