// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/device_texts.h"

#include "protocol/kit_choice.h"

namespace zv {

std::string UnknownKitHint() {
  const auto kit = zorvane::kit::UnknownKit();
  return kit ? "ZORVANE_KIT=\"" + *kit + "\" 不是可用的设备接口（可用：usb、sim）" : std::string();
}

}  // namespace zv
