#include "app/device_commands.h"

#include <algorithm>
#include <vector>

#include "app/box_checks.h"
#include "model/errors.h"
#include "model/sample_period.h"
#include "zorvane.h"

namespace zv {

namespace {

// Sends VendorSetup (with wLength already stored) and its data stage.
bool SendCommand(MainForm& f, const uint8_t* data) {
  const auto setup = f.St.VendorSetup.Bytes();
  return USBSetupWrite(setup.data(), f.St.VendorSetup.wLength, data) != 0;
}

void TransferFailed(MainForm& f) {
  f.ShowMessage(kTextTransferError);
  f.TimerPaint.Enabled = false;
}

}  // namespace

uint32_t PeriodDivider(const std::string& text) {
  const SamplePeriod* p = FindSamplePeriod(text);
  if (!p) throw ConversionError("'" + text + "' is not a valid integer value");
  return p->Divider;
}

std::array<uint8_t, 16> BuildStartPacket(uint32_t divider, uint16_t trigEn, uint16_t trigPrev, uint16_t trigNow,
                                         uint32_t depthK, uint32_t trigK) {
  const uint16_t depthField = uint16_t(depthK - 1);
  const uint16_t trigField = uint16_t(trigK);
  return {0xC0,
          uint8_t(divider), uint8_t(divider >> 8), uint8_t(divider >> 16),
          uint8_t(trigEn), uint8_t(trigEn >> 8),
          uint8_t(trigPrev), uint8_t(trigPrev >> 8),
          uint8_t(trigNow), uint8_t(trigNow >> 8),
          0x00,
          uint8_t(depthField), uint8_t(depthField >> 8),
          uint8_t(trigField), uint8_t(trigField >> 8),
          0x54};
}

std::string VersionText(uint8_t hw, uint8_t fw) {
  return "HW:" + std::to_string(hw >> 4) + "." + std::to_string(hw & 15) + " FW:" + std::to_string(fw >> 4) + "." +
         std::to_string(fw & 15);
}

void QueryVersion(MainForm& f) {
  f.St.HwVersion = 0;
  f.St.FwVersion = 0;
  f.St.VendorSetup.wLength = 2;
  const uint8_t cmd[2] = {0xC1, 0x00};
  if (!SendCommand(f, cmd)) {
    f.StbInf.Panel[5] = kTextNotConnected;
    return;
  }
  std::vector<uint8_t> reply(kReplyBytes);
  if (!USBReadPipes(kReplyPipe, kReplyBytes, reply.data())) {
    f.StbInf.Panel[5] = kTextNotConnected;
    return;
  }
  f.St.HwVersion = reply[0];
  f.St.FwVersion = reply[1];
  f.StbInf.Panel[5] = VersionText(f.St.HwVersion, f.St.FwVersion);
}

bool PollStatus(MainForm& f) {
  f.St.VendorSetup.wLength = 2;
  const uint8_t cmd[2] = {0xC1, 0x01};
  std::vector<uint8_t> reply(kReplyBytes);
  if (!SendCommand(f, cmd) || !USBReadPipes(kReplyPipe, kReplyBytes, reply.data())) {
    TransferFailed(f);
    return false;
  }
  return (reply[0] & 0x80) != 0;
}

void SendStartCommand(MainForm& f) {
  const uint32_t divider = PeriodDivider(f.TbCmbFre.Text());
  f.St.VendorSetup.wLength = 16;
  const auto depth = uint32_t(StrToInt(f.EdtAddrEnd.Text));
  const auto trig = uint32_t(StrToInt(f.EdtTrigPst.Text));
  const auto packet = BuildStartPacket(divider, f.St.TrigEnMask, f.St.TrigPrevMask, f.St.TrigNowMask, depth, trig);
  if (!SendCommand(f, packet.data())) {
    TransferFailed(f);
    return;
  }
  f.TimerPaint.Interval = 500;
  f.TimerPaint.Enabled = true;
  f.LEDWork = true;
}

void TbBtnStopClick(MainForm& f) {
  f.St.VendorSetup.wLength = 2;
  const uint8_t cmd[2] = {0xC4, 0x01};
  if (!SendCommand(f, cmd)) {
    TransferFailed(f);
    return;
  }
  f.TimerPaint.Enabled = false;
  f.LEDWork = false;
}

void ReadBack(MainForm& f, uint8_t mode) {
  // No sign: a negative depth would wrap the byte count round to 4 GiB.
  const auto d = uint32_t(BoxValue(f.EdtAddrEnd.Text));
  const uint16_t count = uint16_t(2 * d);
  const uint8_t cmd[4] = {0xC2, mode, uint8_t(count), uint8_t(count >> 8)};
  f.St.VendorSetup.wLength = 4;
  TransferSamples(f, d * 2048, cmd);
}

void TransferSamples(MainForm& f, uint32_t n, const uint8_t* data) {
  if (!SendCommand(f, data)) {
    TransferFailed(f);
    return;
  }
  std::vector<uint8_t> buffer(std::max<uint32_t>(n, 1));
  if (!USBReadPipes(kReplyPipe, n, buffer.data())) {
    TransferFailed(f);
    return;
  }
  const uint32_t words = std::min<uint32_t>(n / 2, kSampleWords);
  for (uint32_t k = 0; k < words; ++k) {
    f.St.SampleBuf[k] = uint16_t(buffer[2 * k] | (buffer[2 * k + 1] << 8));
  }
  f.RequestRedraw();
}

void MenuTestPatternClick(MainForm& f, uint8_t mode) {
  if (!f.St.DeviceDetected()) {
    QueryVersion(f);
    if (!f.St.DeviceDetected()) {
      f.ShowMessage(kTextNoDevice);
      f.TimerPaint.Enabled = false;
      return;
    }
  }
  ReadBack(f, mode);
}

}  // namespace zv
