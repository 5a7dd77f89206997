// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The raw sample word reader (.bin): any bytes are either refused with
// FileError or give the words of the file, every one of them.
#include <cstring>

#include "files/interchange.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the period (as --period would), the rest is the file.
  if (size == 0) return 0;
  const uint32_t periodNs = data[0] == 0 ? 0 : uint32_t(data[0]) * 5;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  zv::ImportedCapture in;
  try {
    in = zv::ReadRawWords(bytes, zv::ImportOptions{zv::SampleRate::OfNs(periodNs), zv::fuzz::kMemoryLimit});
  } catch (const zv::FileError&) { return 0; }
  zv::fuzz::Require(in.Rate.Ns() == periodNs && in.Samples.Length() != 0 &&
                    in.Samples.Bytes() <= zv::fuzz::kMemoryLimit);
  zv::fuzz::Require(in.Samples.Length() * 2 <= bytes.size());
  for (size_t k = 0; k < in.Samples.Length(); ++k) {
    zv::fuzz::Require(in.Samples.At(k) == uint16_t(bytes[2 * k] | bytes[2 * k + 1] << 8));
  }
  const size_t words = in.Samples.Length();
  const zv::Capture c = zv::CaptureOfImport(std::move(in), true);
  zv::fuzz::Require(c.Length() == (words + 1023) / 1024 * 1024 && c.Held() >= c.Length());
  return 0;
}
