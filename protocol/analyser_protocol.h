// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The analyser's vendor command protocol, shared by the device client and
// the simulated analyser: identifiers, pipes, the setup packet every command
// uses, the command bytes, reply sizes and the start-capture packet.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zorvane::protocol {

inline constexpr uint16_t kVendorId = 0x4707;
inline constexpr uint16_t kProductId = 0x2143;
inline constexpr uint8_t kPipeIn = 0x86;   // bulk IN: replies and sample memory
inline constexpr uint8_t kPipeOut = 0x02;  // bulk OUT: listed, data is discarded
inline constexpr uint16_t kMaxPacket = 512;

// Every command: bmRequestType 0x40, bRequest 0xB3, wValue 0x00BA, wIndex 0,
// wLength = the length of its data stage.
inline constexpr uint8_t kRequestType = 0x40;
inline constexpr uint8_t kRequest = 0xB3;
inline constexpr uint16_t kValue = 0x00BA;
inline constexpr uint16_t kIndex = 0;

inline constexpr uint8_t kCmdStart = 0xC0;
inline constexpr uint8_t kCmdQuery = 0xC1;  // sub-code 0 versions, 1 status
inline constexpr uint8_t kQueryVersions = 0x00;
inline constexpr uint8_t kQueryStatus = 0x01;
inline constexpr uint8_t kCmdReadBack = 0xC2;  // mode, count (KiB) little-endian
inline constexpr uint8_t kCmdStop = 0xC4;      // sub-code 1
inline constexpr uint8_t kStopSubCode = 0x01;
inline constexpr uint8_t kStartEndMark = 0x54;
inline constexpr size_t kStartPacketBytes = 16;

inline constexpr uint32_t kReplyBytes = 512;
inline constexpr uint32_t kMemoryWords = 524288;  // 512K samples of 16 bits
inline constexpr uint32_t kMaxDepthK = 512;
inline constexpr uint32_t kBytesPerK = 2048;  // read-back bytes per K samples

// Period dividers that select the external clock instead of 10 ns units.
inline constexpr uint32_t kDividerExtRising = 0;
inline constexpr uint32_t kDividerExtFalling = 0xFFFFFF;

// Status reply byte 0.
inline constexpr uint8_t kStatusComplete = 0x80;
inline constexpr uint8_t kStatusRunning = 0x01;

// Read-back modes: the capture, or one of the analyser's test patterns.
enum ReadBackMode : uint8_t {
  kReadCapture = 0,
  kPatternZero = 1,     // 0x0000 in every word
  kPatternOnes = 2,     // 0xFFFF
  kPattern55AA = 3,     // 0x55AA
  kPatternCounter = 4,  // word k = k mod 65536
};

// The 16-byte start packet, decoded.
struct StartCommand {
  uint32_t divider = 0;      // 24-bit sample period in 10 ns units (0 / 0xFFFFFF: external)
  uint16_t enMask = 0;       // trigger word 1: channels that take part
  uint16_t prevMask = 0;     // trigger word 2: level at the sample before the trigger
  uint16_t nowMask = 0;      // trigger word 3: level at the trigger sample
  uint16_t depthMinus1 = 0;  // depth in K samples, minus 1
  uint16_t trigPos = 0;      // trigger position in K samples
  uint32_t DepthK() const { return uint32_t(depthMinus1) + 1; }
  bool operator==(const StartCommand&) const = default;
};

namespace detail {
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
}  // namespace detail

// Decodes a start packet; nullopt when it is malformed (wrong length,
// command byte or end mark, or a depth beyond the 512K memory).
inline std::optional<StartCommand> ParseStart(const uint8_t* data, size_t length) {
  if (length != kStartPacketBytes || data[0] != kCmdStart || data[15] != kStartEndMark) return std::nullopt;
  StartCommand cmd;
  cmd.divider = uint32_t(data[1]) | (uint32_t(data[2]) << 8) | (uint32_t(data[3]) << 16);
  cmd.enMask = detail::Le16(data + 4);
  cmd.prevMask = detail::Le16(data + 6);
  cmd.nowMask = detail::Le16(data + 8);
  cmd.depthMinus1 = detail::Le16(data + 11);
  cmd.trigPos = detail::Le16(data + 13);
  if (cmd.DepthK() > kMaxDepthK) return std::nullopt;
  return cmd;
}

// The 16-byte packet for cmd.
inline void EncodeStart(const StartCommand& cmd, uint8_t out[kStartPacketBytes]) {
  out[0] = kCmdStart;
  out[1] = uint8_t(cmd.divider);
  out[2] = uint8_t(cmd.divider >> 8);
  out[3] = uint8_t(cmd.divider >> 16);
  detail::PutLe16(out + 4, cmd.enMask);
  detail::PutLe16(out + 6, cmd.prevMask);
  detail::PutLe16(out + 8, cmd.nowMask);
  out[10] = 0;
  detail::PutLe16(out + 11, cmd.depthMinus1);
  detail::PutLe16(out + 13, cmd.trigPos);
  out[15] = kStartEndMark;
}

}  // namespace zorvane::protocol
