/*
 * Turns a start packet into a StartCommand and back, with the wider fields stored low byte first.
 * Both functions use the same offsets, so a change of layout must be made in both.
 */
#include "simulator/protocol.h"

namespace zorvane::sim {
namespace {
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
}  // namespace

std::optional<StartCommand> ParseStart(const uint8_t* data, size_t length) {
  // The length is tested first, so data[15] is read only when it exists.
  if (length != 16 || data[0] != kCmdStart || data[15] != kStartEndMark) return std::nullopt;
  StartCommand cmd;
  cmd.divider = uint32_t(data[1]) | (uint32_t(data[2]) << 8) | (uint32_t(data[3]) << 16);
  cmd.enMask = Le16(data + 4);
  cmd.prevMask = Le16(data + 6);
  cmd.nowMask = Le16(data + 8);
  cmd.depthMinus1 = Le16(data + 11);
  cmd.trigPos = Le16(data + 13);
  // 511 in the field means 512K and passes; 512 is refused.
  if (cmd.DepthK() > kMaxDepthK) return std::nullopt;
  return cmd;
}

void EncodeStart(const StartCommand& cmd, uint8_t out[16]) {
  out[0] = kCmdStart;
  out[1] = uint8_t(cmd.divider);
  out[2] = uint8_t(cmd.divider >> 8);
  out[3] = uint8_t(cmd.divider >> 16);
  PutLe16(out + 4, cmd.enMask);
  PutLe16(out + 6, cmd.prevMask);
  PutLe16(out + 8, cmd.nowMask);
  out[10] = 0;
  PutLe16(out + 11, cmd.depthMinus1);
  PutLe16(out + 13, cmd.trigPos);
  out[15] = kStartEndMark;
}

}  // namespace zorvane::sim
