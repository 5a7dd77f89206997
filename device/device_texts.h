// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the program and the command-line tool tell the user about the
// analyser: the texts of the device commands' messages and status panel.
#include <string>

namespace zv {

inline constexpr const char* kTextNotConnected = "设备未连接";
inline constexpr const char* kTextTransferError = "传输错误，请检查设备是否连接！";
inline constexpr const char* kTextNoDevice = "没有检测到设备，请确保设备已连接！";

// The tool tip of the "not connected" panel when ZORVANE_KIT names no kit
// (it names the value and the kits there are); "" otherwise.
std::string UnknownKitHint();

}  // namespace zv
