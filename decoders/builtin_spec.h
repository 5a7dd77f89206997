// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The built-in RS232, I2C and SPI decoders named by sigrok-cli's -P syntax,
// with sigrok's channel and option names, so one spec text runs either
// engine: "uart:rx=1:baudrate=115200", "i2c:scl=1:sda=2",
// "spi:cs=1:clk=2:miso=3:mosi=4:bitorder=lsb-first".
#include <stdexcept>
#include <string>

#include "decoders/annotation_sources.h"

namespace zv {

// A spec the built-in decoders cannot run; the text says why.
class BuiltinSpecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// uart: rx, baudrate, parity (none|odd|even), num_data_bits (6..9).
// i2c: scl, sda. spi: cs, clk, miso, mosi, bitorder (msb-first|lsb-first),
// cpol and cpha (0|1: the sampling edge is rising when they agree).
// Channels are 1..16. Throws SpecError for anything else: a stack, an
// unknown decoder, key or value, a channel given twice.
BuiltinDecoder ParseBuiltinSpec(const std::string& text);

}  // namespace zv
