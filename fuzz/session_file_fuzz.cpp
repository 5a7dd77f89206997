// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: the session file reader. The input is read as a whole file
// and, to reach the session's own keys past the zip structure, as the text
// member of an archive around a capture of 1024 samples. Anything read must
// be a capture of the samples the archive holds with every position inside
// its memory; anything refused must end in FileError. Seeds: fuzz/corpus/session_file/
// (texts of the member).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "files/session_file.h"
#include "files/sigrok_session.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

namespace {

const zv::CaptureState& SmallCapture() {
  static const zv::CaptureState st = [] {
    zv::CaptureState s;
    zv::Capture c;
    c.AddrEnd = 1023;
    c.EditWords().assign(1024, 0x5A5A);
    s.SetCapture(std::move(c));
    s.AddrEnd = 1023;
    return s;
  }();
  return st;
}

void Check(std::span<const uint8_t> bytes) {
  try {
    const zv::SessionFile f = zv::ReadSessionFile(bytes, zv::fuzz::kMemoryLimit);
    const zv::SamplePos n = f.Capture.St->AddrEnd + 1;
    const zv::SamplePos words = f.Capture.Cap().Held();
    const zv::SessionState& s = f.State;
    if (n == 0 || f.Capture.Cap().Store.Bytes() > zv::fuzz::kMaxStoreBytes || s.View.ViewStart >= s.View.ViewEnd ||
        s.View.ViewEnd > words)
      std::abort();
    for (const zv::Marker& m : s.Markers)
      if (m.Pos >= words) std::abort();
  } catch (const zv::FileError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(std::span(data, size));
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> archive =
      zv::WriteSigrokSession(SmallCapture(), zv::SampleRate::OfNs(20), {{zv::kSessionMember, text}});
  Check(archive);
  return 0;
}
