// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/channel_file.h"

#include "model/cp936.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

namespace {

// A counted text field: length byte, the text in code page 936, zero padding.
void PutText(uint8_t* field, const std::string& utf8) {
  // One of the 20 bytes holds the count, which leaves 19 for text. A 20th text byte would land on
  // the field behind: the bus number after a channel name, or the next record after a bus name.
  const std::string bytes = Cp936Fit(utf8, kChannelTextField - 1);
  field[0] = uint8_t(bytes.size());
  for (size_t k = 0; k < bytes.size(); ++k) field[1 + k] = uint8_t(bytes[k]);
}

// Ends the parse by throwing. The channel is the 1-based number, so callers pass i + 1.
[[noreturn]] void Damaged(const std::string& path, int channel, const Said& what) {
  throw FileError(Said{"Invalid channel settings file (channel ", "无效的通道设置文件（通道"} +
                  std::to_string(channel) + Said{": ", "："} + what + Said{"): ", "）："} + path);
}

}  // namespace

std::vector<uint8_t> EncodeChannelFile(const ChannelTable& t) {
  // The zero fill is also the padding: PutText writes the count and the text and leaves the rest
  // of its field alone.
  std::vector<uint8_t> out(kChannelFileSize, 0);
  for (int i = 0; i < kChannels; ++i) {
    // Offsets in a record: 0 flag, 1 name count, 2 to 20 name, 21 bus number, 22 bus name count,
    // 23 to 41 bus name. Channel 3 (i = 2) starts at byte 84.
    uint8_t* r = out.data() + kChannelRecordSize * i;
    r[0] = t.ChnValid[i];
    PutText(r + 1, t.ChnName[i]);
    r[21] = t.ChnGrp[i];
    PutText(r + 22, t.GrpName[i]);
  }
  return out;
}

ChannelTable ParseChannelFile(std::span<const uint8_t> bytes, const std::string& path) {
  // The exact size is settled first, since the loop below reads all 16 records without further
  // bounds checks.
  if (bytes.size() < kChannelFileSize) throw FileError("Read beyond end of file: " + path);
  if (bytes.size() > kChannelFileSize)
    throw FileError(Said{"Not a channel settings file (size ", "不是通道设置文件（大小"} +
                    std::to_string(bytes.size()) + Said{" bytes, 672 expected): ", "字节，应为672字节）："} + path);
  ChannelTable t;
  for (int i = 0; i < kChannels; ++i) {
    const uint8_t* r = bytes.data() + kChannelRecordSize * i;
    if (r[0] > 1) Damaged(path, i + 1, Said{"shown flag ", "显示标志"} + std::to_string(r[0]));
    // A count above 19 would make the string built below run into the field behind it.
    if (r[1] > kChannelTextField - 1) Damaged(path, i + 1, Said{"name length ", "名称长度"} + std::to_string(r[1]));
    if (r[22] > kChannelTextField - 1)
      Damaged(path, i + 1, Said{"bus name length ", "总线名称长度"} + std::to_string(r[22]));
    if (r[21] > kChannels) Damaged(path, i + 1, Said{"bus number ", "总线号"} + std::to_string(r[21]));
    t.ChnValid[i] = r[0];
    t.ChnName[i] = Cp936ToUtf8(std::string(reinterpret_cast<const char*>(r + 2), r[1]));
    t.ChnGrp[i] = r[21];
    t.GrpName[i] = Cp936ToUtf8(std::string(reinterpret_cast<const char*>(r + 23), r[22]));
  }
  // The first empty name ends the bus list.
  int named = 0;
  while (named < kChannels && !t.GrpName[named].empty()) ++named;
  // A second pass, because a bus name may stand in a later record than its member: channel 1 on
  // bus 3 needs the name in record 3. With the names "A", "B", "", "D", named is 2, so buses 3 and
  // 4 are both refused.
  for (int i = 0; i < kChannels; ++i) {
    const int g = t.ChnGrp[i];
    if (g == 0) continue;
    if (g > named) Damaged(path, i + 1, Said{"bus ", "总线"} + std::to_string(g) + Said{" has no name", "没有名称"});
    if (t.ChnValid[i] != 0)
      Damaged(path, i + 1, Said{"shown although on bus ", "属于总线"} + std::to_string(g) + Said{"", "却设为显示"});
    // g is at least 1 here, and bus 1 is counted at index 0.
    ++t.GrpChnCount[g - 1];
  }
  return t;
}

void WriteChannelFile(const std::string& path, const ChannelTable& t) {
  WriteFileAtomically(path, EncodeChannelFile(t));
}

ChannelTable ReadChannelFile(const std::string& path) {
  // One byte over the size tells a longer file from a whole one.
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kChannelFileSize + 1);
  return ParseChannelFile(bytes, path);
}

}  // namespace zv
