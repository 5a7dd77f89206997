#pragma once
// The simulated analyser speaks the analyser's protocol (protocol/).
#include "protocol/analyser_protocol.h"

namespace zorvane::sim {
using namespace zorvane::protocol;
}  // namespace zorvane::sim
