// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The channel settings file reader: any bytes are either refused with
// FileError or give a table whose member counts match its bus numbers and
// that saves and reads back the same.
#include "dialogs/channel_file.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

namespace {

void Check(std::span<const uint8_t> bytes) {
  zv::ChannelTable t;
  try {
    t = zv::ParseChannelFile(bytes, "fuzz.csf");
  } catch (const zv::FileError&) { return; }
  int members = 0, counted = 0;
  for (int i = 0; i < zv::kChannels; ++i) {
    zv::fuzz::Require(t.ChnGrp[i] <= zv::kChannels && t.ChnValid[i] <= 1);
    if (t.ChnGrp[i] != 0) ++members;
    counted += t.GrpChnCount[i];
  }
  zv::fuzz::Require(members == counted);
  const zv::ChannelTable again = zv::ParseChannelFile(zv::EncodeChannelFile(t), "again.csf");
  zv::fuzz::Require(again.ChnValid == t.ChnValid && again.ChnName == t.ChnName && again.ChnGrp == t.ChnGrp &&
                    again.GrpName == t.GrpName && again.GrpChnCount == t.GrpChnCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(std::span(data, size));
  static zv::fuzz::Fitted fitted(zv::kChannelFileSize);
  Check(fitted.Over(data, size));
  return 0;
}
