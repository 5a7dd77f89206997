// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/device_client.h"

#include <algorithm>
#include <vector>

#include "zorvane.h"

namespace zv {

namespace proto = zorvane::protocol;

// Builds the device's command packets and sends each as a control write, followed by a bulk read
// where a reply is due. Commands all pass through Send, and a failed transfer comes back as false
// or an empty optional.
std::string VersionNumber(uint8_t v) { return std::to_string(v >> 4) + "." + std::to_string(v & 15); }

std::array<uint8_t, 16> StartPacket(const CaptureSettings& s) {
  proto::StartCommand cmd;
  cmd.divider = s.Divider;
  cmd.enMask = s.Trigger.TrigEnMask;
  cmd.prevMask = s.Trigger.TrigPrevMask;
  cmd.nowMask = s.Trigger.TrigNowMask;
  // Sent as one less than the depth: 512 goes out as 511.
  cmd.depthMinus1 = uint16_t(s.DepthK - 1);
  cmd.trigPos = uint16_t(s.TrigK);
  std::array<uint8_t, 16> out{};
  proto::EncodeStart(cmd, out.data());
  return out;
}

bool DeviceClient::Send(const uint8_t* data, uint16_t length) {
  // Must be set before Bytes() is taken; the referenced setup packet keeps this length afterwards.
  setup_.wLength = length;
  const auto setup = setup_.Bytes();
  return USBSetupWrite(setup.data(), setup_.wLength, data) != 0;
}

std::optional<DeviceVersions> DeviceClient::Versions() {
  const uint8_t cmd[2] = {proto::kCmdQuery, proto::kQueryVersions};
  if (!Send(cmd, 2)) return std::nullopt;
  std::vector<uint8_t> reply(proto::kReplyBytes);
  if (!USBReadPipes(proto::kPipeIn, proto::kReplyBytes, reply.data())) return std::nullopt;
  return DeviceVersions{reply[0], reply[1]};
}

std::optional<bool> DeviceClient::CaptureComplete() {
  const uint8_t cmd[2] = {proto::kCmdQuery, proto::kQueryStatus};
  std::vector<uint8_t> reply(proto::kReplyBytes);
  if (!Send(cmd, 2) || !USBReadPipes(proto::kPipeIn, proto::kReplyBytes, reply.data())) return std::nullopt;
  return (reply[0] & proto::kStatusComplete) != 0;
}

bool DeviceClient::Start(const CaptureSettings& s) {
  const auto packet = StartPacket(s);
  return Send(packet.data(), uint16_t(packet.size()));
}

bool DeviceClient::Stop() {
  const uint8_t cmd[2] = {proto::kCmdStop, proto::kStopSubCode};
  return Send(cmd, 2);
}

bool DeviceClient::ReadBack(uint8_t mode, uint32_t depthK, std::span<uint16_t> out) {
  // Twice the depth, low byte first: 512 gives 1024, sent as 0x00, 0x04.
  const uint16_t count = uint16_t(2 * depthK);
  const uint8_t cmd[4] = {proto::kCmdReadBack, mode, uint8_t(count), uint8_t(count >> 8)};
  if (!Send(cmd, 4)) return false;
  const uint32_t n = depthK * proto::kBytesPerK;
  // At least one byte, so data() points at real storage even for a depth of 0.
  std::vector<uint8_t> buffer(std::max<uint32_t>(n, 1));
  if (!USBReadPipes(proto::kPipeIn, n, buffer.data())) return false;
  // Words beyond the end of out are dropped; a shorter read leaves the rest of out as it was.
  const size_t words = std::min<size_t>(n / 2, out.size());
  for (size_t k = 0; k < words; ++k) out[k] = uint16_t(buffer[2 * k] | (buffer[2 * k + 1] << 8));
  return true;
}

}  // namespace zv
