// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A decoder the window puts on the waveform: one of the built-in RS232, I2C
// and SPI decoders, or a stack of sigrok's protocol decoders (bottom first:
// its channels and option texts as the user set them). As a line of text
// for the settings the window remembers across restarts.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decoders/annotation_sources.h"

namespace zv {

struct StackedDecoder {
  std::string Id;                                            // "spi"
  std::vector<std::pair<std::string, int>> Channels;         // decoder channel id -> our channel 1..16
  std::vector<std::pair<std::string, std::string>> Options;  // option id -> value text
  // decoder channel id -> state before the first sample: 0, 1 (2, as the
  // first sample, is the default and not listed)
  std::vector<std::pair<std::string, int>> InitialPins = {};
  bool operator==(const StackedDecoder&) const = default;
};

struct DecoderChoice {
  std::optional<BuiltinDecoder> Builtin;  // set: a built-in decoder, Stack empty
  std::vector<StackedDecoder> Stack;
};

// "builtin uart 0 115200 0 8", "builtin i2c 1 2", "builtin spi 0 1 2 3 1 1",
// "sigrok spi:c.cs=1:c.clk=2:o.cpol=0:p.cs=1,spiflash" (p.: an initial
// pin state; values with ':', ',',
// '=' or '%' percent-escaped).
std::string ChoiceText(const DecoderChoice& c);
// Throws std::invalid_argument for a line ChoiceText did not write.
DecoderChoice ParseChoice(const std::string& text);

// "spi (cs 1, clk 2, miso 3, mosi 4)", "spiflash (叠加于 spi)",
// "eeprom24xx (叠加于 i2c; chip=onsemi_cat24c256)": the decoder pane's
// title of decoder k of a stack, with the options set.
std::string StackTitle(const std::vector<StackedDecoder>& stack, size_t k);

}  // namespace zv
