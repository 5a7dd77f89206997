// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sigrok-cli as the oracle of the engine: the same sample words as a raw
// 16-channel file, the same decoder stack, its annotations back.
#include <cstdint>
#include <string>
#include <vector>

#include "decoders/sigrok/setup.h"

namespace zv::test {

struct OracleLine {
  uint64_t Start = 0;
  uint64_t End = 0;
  std::string Decoder;  // "spiflash"
  std::string Text;     // the longest text, line breaks included
  bool operator==(const OracleLine&) const = default;
};

// The -P text of stack for sigrok-cli reading raw words (channel n is "n-1").
std::string OracleSpec(const std::vector<sigrok::DecoderSetup>& stack);

// Runs sigrok-cli on words (written to a temporary file) at rateHz with
// -P spec -A annotations; its annotation lines in order. A text may run over
// several lines: a line that starts no annotation continues the one before.
std::vector<OracleLine> RunOracle(const std::vector<uint16_t>& words, uint64_t rateHz, const std::string& spec,
                                  const std::string& annotations);

}  // namespace zv::test
