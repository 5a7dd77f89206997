#include "dialogs/channel_file.h"

#include "model/cp936.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

namespace {

// A counted text field: length byte, the text in code page 936, zero padding.
void PutText(uint8_t* field, const std::string& utf8) {
  const std::string bytes = Cp936Fit(utf8, kChannelTextField - 1);
  field[0] = uint8_t(bytes.size());
  for (size_t k = 0; k < bytes.size(); ++k) field[1 + k] = uint8_t(bytes[k]);
}

[[noreturn]] void Damaged(const std::string& path, int channel, const std::string& what) {
  throw FileError("Invalid channel settings file (channel " + std::to_string(channel) + ": " + what + "): " + path);
}

}  // namespace

std::vector<uint8_t> EncodeChannelFile(const ChannelTable& t) {
  std::vector<uint8_t> out(kChannelFileSize, 0);
  for (int i = 0; i < kChannels; ++i) {
    uint8_t* r = out.data() + kChannelRecordSize * i;
    r[0] = t.ChnValid[i];
    PutText(r + 1, t.ChnName[i]);
    r[21] = t.ChnGrp[i];
    PutText(r + 22, t.GrpName[i]);
  }
  return out;
}

ChannelTable ParseChannelFile(std::span<const uint8_t> bytes, const std::string& path) {
  if (bytes.size() < kChannelFileSize) throw FileError("Read beyond end of file: " + path);
  if (bytes.size() > kChannelFileSize) throw FileError("Not a channel settings file (size " + std::to_string(bytes.size()) + " bytes, 672 expected): " + path);
  ChannelTable t;
  for (int i = 0; i < kChannels; ++i) {
    const uint8_t* r = bytes.data() + kChannelRecordSize * i;
    if (r[0] > 1) Damaged(path, i + 1, "shown flag " + std::to_string(r[0]));
    if (r[1] > kChannelTextField - 1) Damaged(path, i + 1, "name length " + std::to_string(r[1]));
    if (r[22] > kChannelTextField - 1) Damaged(path, i + 1, "bus name length " + std::to_string(r[22]));
    if (r[21] > kChannels) Damaged(path, i + 1, "bus number " + std::to_string(r[21]));
    t.ChnValid[i] = r[0];
    t.ChnName[i] = Cp936ToUtf8(std::string(reinterpret_cast<const char*>(r + 2), r[1]));
    t.ChnGrp[i] = r[21];
    t.GrpName[i] = Cp936ToUtf8(std::string(reinterpret_cast<const char*>(r + 23), r[22]));
  }
  // The first empty name ends the bus list.
  int named = 0;
  while (named < kChannels && !t.GrpName[named].empty()) ++named;
  for (int i = 0; i < kChannels; ++i) {
    const int g = t.ChnGrp[i];
    if (g == 0) continue;
    if (g > named) Damaged(path, i + 1, "bus " + std::to_string(g) + " has no name");
    if (t.ChnValid[i] != 0) Damaged(path, i + 1, "shown although on bus " + std::to_string(g));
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
