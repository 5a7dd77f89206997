// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The kits ZORVANE_KIT can name. Header-only, so the program can tell the
// user about a value the library will not use without reaching into it.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zorvane::kit {

inline constexpr const char* kKitUsb = "usb";  // real analysers over libusb (also: unset or empty)
inline constexpr const char* kKitSim = "sim";  // the simulated analyser
inline constexpr const char* kKitChoices = "\"usb\" (the default) or \"sim\"";

// The value of ZORVANE_KIT when it names no kit (the library then sees no
// analyser); nullopt when it is unset, empty or a kit's name.
inline std::optional<std::string> UnknownKit() {
  const char* kit = std::getenv("ZORVANE_KIT");
  if (!kit || !*kit || std::strcmp(kit, kKitUsb) == 0 || std::strcmp(kit, kKitSim) == 0) return std::nullopt;
  return std::string(kit);
}

}  // namespace zorvane::kit
