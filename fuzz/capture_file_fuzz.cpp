// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture data file reader: any bytes are either refused with FileError
// or give a capture whose saved form reads back the same.
#include <optional>

#include "files/capture_file.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

namespace {

void Check(std::span<const uint8_t> bytes) {
  std::optional<zv::CaptureFile> decoded;
  try {
    decoded.emplace(zv::DecodeCaptureFile(bytes));
  } catch (const zv::FileError&) { return; }
  const zv::CaptureFile& file = *decoded;
  const zv::DepthTexts limits = zv::CheckCaptureFile(file);
  zv::fuzz::Require(limits.AddrEnd < zv::kSampleWords && limits.TrigPst <= limits.AddrEnd);
  const zv::CaptureFile again = zv::DecodeCaptureFile(zv::EncodeCaptureFile(file));
  zv::fuzz::Require(again.PeriodIndex == file.PeriodIndex && again.TrigPstText == file.TrigPstText &&
                    again.AddrEndText == file.AddrEndText && again.Channels == file.Channels &&
                    again.Trigger == file.Trigger && again.SampleBuf == file.SampleBuf);
  const zv::Capture c = zv::CaptureOfFile(file);
  zv::fuzz::Require(c.AddrEnd == limits.AddrEnd && c.Words(0, c.Held()) == file.SampleBuf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(std::span(data, size));
  static zv::fuzz::Fitted fitted(zv::kCaptureFileSize);
  Check(fitted.Over(data, size));
  return 0;
}
