// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/trig_file.h"

#include <vector>

#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

// Converts the three 16-bit trigger words to and from a 6-byte file, in the order En, Prev, Now
// with the low byte first; reading and writing both pass through this one layout.
std::array<uint8_t, kTrigFileSize> EncodeTrigFile(const TrigWords& w) {
  return {uint8_t(w.En),        uint8_t(w.En >> 8), uint8_t(w.Prev),
          uint8_t(w.Prev >> 8), uint8_t(w.Now),     uint8_t(w.Now >> 8)};
}

TrigWords ParseTrigFile(std::span<const uint8_t> b, const std::string& path) {
  if (b.size() < kTrigFileSize) throw FileError("Read beyond end of file: " + path);
  if (b.size() > kTrigFileSize)
    throw FileError(Said{"Not a trigger settings file (size ", "不是触发设置文件（大小"} + std::to_string(b.size()) +
                    Said{" bytes, 6 expected): ", "字节，应为6字节）："} + path);
  // The shift binds tighter than the or: bytes 0x34, 0x12 give 0x1234.
  return TrigWords{uint16_t(b[0] | b[1] << 8), uint16_t(b[2] | b[3] << 8), uint16_t(b[4] | b[5] << 8)};
}

void WriteTrigFile(const std::string& path, const TrigWords& w) {
  const auto bytes = EncodeTrigFile(w);
  WriteFileAtomically(path, std::span<const uint8_t>(bytes));
}

TrigWords ReadTrigFile(const std::string& path) {
  // The limit of 7 bytes lets a longer file show up as too long in ParseTrigFile.
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kTrigFileSize + 1);
  return ParseTrigFile(bytes, path);
}

}  // namespace zv
