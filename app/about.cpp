#include "app/about.h"

namespace zv {

namespace {
std::string Version(const char* prefix, uint8_t v) {
  if (v == 0) return std::string(prefix) + "无";
  return std::string(prefix) + std::to_string(v >> 4) + "." + std::to_string(v & 15);
}
}  // namespace

std::string AboutHardwareText(uint8_t hw) { return Version("硬件版本：", hw); }
std::string AboutFirmwareText(uint8_t fw) { return Version("固件版本：", fw); }

}  // namespace zv
