// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trigger settings file reader: any bytes are either refused with
// FileError or give words that save as the same bytes, and the dialog's
// rows show and read them back without a fault.
#include <algorithm>

#include "dialogs/trig_file.h"
#include "dialogs/trig_set.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::TrigWords w;
  try {
    w = zv::ParseTrigFile(std::span(data, size), "fuzz.tst");
  } catch (const zv::FileError&) { return 0; }
  const auto bytes = zv::EncodeTrigFile(w);
  zv::fuzz::Require(size == bytes.size() && std::equal(bytes.begin(), bytes.end(), data));
  zv::TrigSetModel m;
  m.Working = w;
  zv::ReLoad(m, zv::ChannelTable{});
  const bool allowed = zv::ParaActive(m);
  zv::fuzz::Require(allowed == zv::AtMostOneEdge(w));
  // The rows hold what the words enable.
  zv::fuzz::Require(m.Working.En == w.En && (m.Working.Prev & w.En) == (w.Prev & w.En) &&
                    (m.Working.Now & w.En) == (w.Now & w.En));
  return 0;
}
