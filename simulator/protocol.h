#pragma once
// The analyser's vendor command protocol: identifiers, pipes, the setup
// packet every command uses and the decoded start-capture packet.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zorvane::sim {

inline constexpr uint16_t kVendorId = 0x4707;
inline constexpr uint16_t kProductId = 0x2143;
inline constexpr uint8_t kPipeIn = 0x86;   // bulk IN: replies and sample memory
inline constexpr uint8_t kPipeOut = 0x02;  // bulk OUT: listed, data is discarded
inline constexpr uint16_t kMaxPacket = 512;

// Every command: bmRequestType 0x40, bRequest 0xB3, wValue 0x00BA, wIndex 0.
inline constexpr uint8_t kRequestType = 0x40;
inline constexpr uint8_t kRequest = 0xB3;
inline constexpr uint16_t kValue = 0x00BA;

inline constexpr uint8_t kCmdStart = 0xC0;
inline constexpr uint8_t kCmdQuery = 0xC1;     // sub-code 0 versions, 1 status
inline constexpr uint8_t kCmdReadBack = 0xC2;  // mode, count (KiB) little-endian
inline constexpr uint8_t kCmdStop = 0xC4;      // sub-code 1
inline constexpr uint8_t kStartEndMark = 0x54;

inline constexpr uint32_t kReplyBytes = 512;
inline constexpr uint32_t kMemoryWords = 524288;  // 512K samples of 16 bits
inline constexpr uint32_t kMaxDepthK = 512;

// Period dividers that select the external clock instead of 10 ns units.
inline constexpr uint32_t kDividerExtRising = 0;
inline constexpr uint32_t kDividerExtFalling = 0xFFFFFF;

// Status reply byte 0.
inline constexpr uint8_t kStatusComplete = 0x80;
inline constexpr uint8_t kStatusRunning = 0x01;

// The 16-byte start packet, decoded.
struct StartCommand {
  uint32_t divider = 0;       // 24-bit sample period in 10 ns units (0 / 0xFFFFFF: external)
  uint16_t enMask = 0;        // trigger word 1: channels that take part
  uint16_t prevMask = 0;      // trigger word 2: level at the sample before the trigger
  uint16_t nowMask = 0;       // trigger word 3: level at the trigger sample
  uint16_t depthMinus1 = 0;   // depth in K samples, minus 1
  uint16_t trigPos = 0;       // trigger position in K samples
  uint32_t DepthK() const { return uint32_t(depthMinus1) + 1; }
  bool operator==(const StartCommand&) const = default;
};

// Decodes a start packet; nullopt when it is malformed (wrong length,
// command byte or end mark, or a depth beyond the 512K memory).
std::optional<StartCommand> ParseStart(const uint8_t* data, size_t length);

// Builds the 16-byte packet for cmd (for tests and tools).
void EncodeStart(const StartCommand& cmd, uint8_t out[16]);

}  // namespace zorvane::sim
