// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The library's transfer routines on an attached device. Each reports its
// own failures through ShowMessage and returns whether it succeeded.
#include <cstdint>

#include "usblink/kit/kit.h"

namespace zorvane {

// Vendor control write on pipe 0: the 8 setup bytes unchanged, then length data bytes.
bool WriteSetupPipe(kit::DeviceHandle device, const uint8_t* setup, uint32_t length, const uint8_t* data);
// Bulk write of length bytes to pipe.
bool WritePipes(kit::DeviceHandle device, uint32_t pipe, uint32_t length, const uint8_t* data);
// Bulk read of exactly length bytes from pipe straight into buffer (which
// holds whatever arrived when it fails). A transfer that delivers fewer
// bytes fails.
bool ReadPipes(kit::DeviceHandle device, uint32_t pipe, uint32_t length, uint8_t* buffer);

}  // namespace zorvane
