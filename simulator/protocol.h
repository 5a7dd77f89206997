// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The simulated analyser speaks the analyser's protocol (protocol/).
#include "protocol/analyser_protocol.h"

namespace zorvane::sim {
using namespace zorvane::protocol;
}  // namespace zorvane::sim
