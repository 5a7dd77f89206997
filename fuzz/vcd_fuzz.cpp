// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: the VCD reader on any bytes. A damaged dump must end in
// FileError; anything read must fit the memory it was given.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/vcd.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const zv::ImportedCapture in = zv::ReadVcd(std::span(data, size), {.MemoryLimit = zv::fuzz::kMemoryLimit});
    if (in.Samples.Length() == 0 || in.Samples.Bytes() > zv::fuzz::kMemoryLimit || in.Channels < 1 ||
        in.Channels > 16 || !in.Rate.HasTimeBase()) {
      std::abort();
    }
  } catch (const zv::FileError&) {}
  return 0;
}
