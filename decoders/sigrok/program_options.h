// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The options of sigrok's decoders that make a decoder run a program:
// arm_itm and arm_etmv3 run objdump (objdump_opts) on elffile to show the
// code they trace.
#include <string>

namespace zv::sigrok {

inline bool RunsProgram(const std::string& decoder, const std::string& option) {
  return (decoder == "arm_itm" || decoder == "arm_etmv3") &&
         (option == "objdump" || option == "objdump_opts" || option == "elffile");
}

}  // namespace zv::sigrok
