// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/time_text.h"

namespace zv {

std::string FormatNs(uint64_t ns) {
  const TimeInUnit t = InTimeUnit(ns);
  return std::to_string(t.Value).append(t.Unit);
}

}  // namespace zv
