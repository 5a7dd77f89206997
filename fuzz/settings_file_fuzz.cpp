// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file reader: any bytes are either refused with FileError or
// give 16 records the window can hold, applied without a fault.
#include "files/settings_file.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

namespace {

void Check(std::span<const uint8_t> bytes) {
  std::vector<zv::SettingsRecord> records;
  try {
    records = zv::DecodeSettingsFile(bytes);
  } catch (const zv::FileError&) { return; }
  // The loop below would pass on an empty vector, so the count is required first.
  zv::fuzz::Require(records.size() == zv::kSettingsRecordCount);
  for (const zv::SettingsRecord& r : records) {
    // Called outside the try: a FileError from here on escapes and ends the run as a finding,
    // since decoding has already accepted these records.
    const zv::DepthTexts limits = zv::CheckSettingsRecord(r);
    zv::fuzz::Require(limits.AddrEnd < zv::kSampleWords && limits.TrigPst <= limits.AddrEnd);
    const auto one = zv::EncodeSettingsRecord(r);
    const zv::SettingsRecord again = zv::DecodeSettingsRecord(one);
    zv::fuzz::Require(again.TrigPstText == r.TrigPstText && again.AddrEndText == r.AddrEndText &&
                      again.ViewStart == r.ViewStart && again.ViewEnd == r.ViewEnd);
  }
  // A fresh form for each call, so no state carries over from an earlier input.
  zv::MainForm f;
  zv::ApplySettings(f, records);
  zv::fuzz::Require(f.St.AddrEnd < zv::kSampleWords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(std::span(data, size));
  // Static, so the buffer is allocated once and its remembered length lets Over clear the previous
  // input's bytes.
  static zv::fuzz::Fitted fitted(zv::kSettingsFileSize);
  Check(fitted.Over(data, size));
  return 0;
}
