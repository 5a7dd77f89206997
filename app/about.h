// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <cstdint>
#include <string>

namespace zv {

inline constexpr const char* kAboutProduct = "Zorvane Analyzer";

// Label texts of the About box: the program's version, and the versions the
// analyser reported at the last query ("无" for none).
std::string AboutSoftwareText();
std::string AboutHardwareText(uint8_t hw);
std::string AboutFirmwareText(uint8_t fw);

}  // namespace zv
