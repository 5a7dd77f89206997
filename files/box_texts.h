// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The texts of the trigger-position and depth boxes (K samples) as a file
// carries them: checked against what the boxes and the capture state can
// hold before anything of the file is applied.
#include <cstdint>
#include <string>

namespace zv {

struct DepthTexts {
  uint32_t TrigPst;  // trigger position in samples (text x 1024)
  uint32_t AddrEnd;  // last sample index (text x 1024 - 1)
};

// Both texts as whole numbers (the boxes' own conversion), at most 3
// characters each (what the boxes accept), depth 1..512, trigger position
// below the depth. Anything else throws FileError naming the field and the
// text ("depth text '600' is outside 1..512").
DepthTexts CheckDepthTexts(const std::string& trigText, const std::string& depthText);

}  // namespace zv
