#pragma once
#include <cstdint>
#include <string>

namespace zv {

inline constexpr const char* kAboutSoftware = "软件版本：1.23";
inline constexpr const char* kAboutProduct = "Zorvane Analyzer";

// Label texts of the About box from the last reported version bytes.
std::string AboutHardwareText(uint8_t hw);
std::string AboutFirmwareText(uint8_t fw);

}  // namespace zv
