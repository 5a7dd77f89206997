// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/about.h"

#include "device/device_client.h"
#include "model/version.h"

namespace zv {

namespace {
std::string Version(const char* prefix, uint8_t v) { return std::string(prefix) + (v == 0 ? "无" : VersionNumber(v)); }
}  // namespace

// The project's version, given by the build.
std::string AboutSoftwareText() { return std::string("软件版本：") + kZorvaneVersion; }
std::string AboutHardwareText(uint8_t hw) { return Version("硬件版本：", hw); }
std::string AboutFirmwareText(uint8_t fw) { return Version("固件版本：", fw); }

}  // namespace zv
