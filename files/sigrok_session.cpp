// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/sigrok_session.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "files/sigrok_logic.h"
#include "files/sigrok_zip.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

namespace {

using namespace sigrok_zip;

constexpr size_t kMetadataLimit = 1 << 16;

// The whole of a small member; refuses one larger than limit.
std::string ReadSmallMember(zip_t* za, const char* name, size_t limit) {
  const zip_int64_t index = zip_name_locate(za, name, 0);
  if (index < 0) throw FileError(kNotSession + Said{"no member '", "没有成员'"} + name + "'");
  Member m(za, index, name);
  std::string text;
  uint8_t buf[4096];
  for (;;) {
    const size_t got = m.Read(buf, sizeof buf);
    if (got == 0) break;
    text.append(reinterpret_cast<const char*>(buf), got);
    // Checked after each piece, on the bytes really unpacked and not on the size the archive
    // states, so text exceeds limit by at most one 4096-byte buffer before the throw.
    if (text.size() > limit)
      throw FileError(kDamaged + Said{"member '", "成员'"} + name + Said{"' too large", "'过大"});
  }
  return text;
}

// Strips blanks and tabs at both ends and also '\r' at the tail, so lines ending in CRLF parse
// like plain ones: " unitsize = 2\r" becomes "unitsize = 2". Text of blanks alone gives an empty
// string.
std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// The keys of section [device 1].
std::map<std::string, std::string> DeviceSection(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::string section;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    // A last line without a newline ends at the end of the text; i then becomes size() + 1, which
    // ends the loop.
    if (j == std::string::npos) j = text.size();
    const std::string line = Trimmed(text.substr(i, j - i));
    i = j + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // A lone "[" fails the test of back(), so the line has at least two characters here and
      // size() - 2 cannot wrap.
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // Only the first '=' splits, so "probe1=a=b" names the channel "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos || section != "device 1") continue;
    keys[Trimmed(line.substr(0, eq))] = Trimmed(line.substr(eq + 1));
  }
  return keys;
}

// A missing key gives fallback, but a key that is present must be a plain decimal in 1..max. The
// tests run left to right: length and digits come before std::stoi, which therefore can neither
// overflow an int nor meet a sign or a letter.
int SmallNumber(const std::map<std::string, std::string>& keys, const std::string& key, int fallback, int max) {
  const auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  const std::string& v = it->second;
  if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < 1 ||
      std::stoi(v) > max) {
    throw FileError(kDamaged + Said{"bad ", "错误的"} + key + " '" + v + "'");
  }
  return std::stoi(v);
}

}  // namespace

namespace {

// Version, rate and channel names of the metadata; returns its capturefile.
std::string ReadHeader(zip_t* za, const ImportOptions& options, ImportedCapture& in, int& unitsize) {
  const std::string version = Trimmed(ReadSmallMember(za, "version", 16));
  if (version != "1" && version != "2")
    throw FileError(Said{"unsupported sigrok session version '", "不支持的sigrok会话版本'"} + version + "'");
  const std::map<std::string, std::string> keys = DeviceSection(ReadSmallMember(za, "metadata", kMetadataLimit));

  const auto capture = keys.find("capturefile");
  if (capture == keys.end() || capture->second.empty())
    throw FileError(Said{"the sigrok session holds no logic data", "sigrok会话中没有逻辑数据"});
  unitsize = SmallNumber(keys, "unitsize", 1, 8);
  const int probes = SmallNumber(keys, "total probes", unitsize * 8, 65536);

  if (options.Rate.HasTimeBase()) {
    in.Rate = options.Rate;
  } else {
    const auto rate = keys.find("samplerate");
    // sigrok writes "samplerate=0 Hz" for samples it knows no rate of.
    if (options.NoRate && (rate == keys.end() || ParseRate(rate->second).Num == 0)) {
      in.Rate = SampleRate();
    } else if (rate == keys.end()) {
      throw NoSamplePeriod(Said{"the sigrok session names no samplerate", "sigrok会话没有给出采样率"});
    } else {
      in.Rate = RateOf(ParseRate(rate->second), rate->second);
    }
  }

  in.ChannelsInFile = std::min(probes, unitsize * 8);
  in.Channels = std::min(in.ChannelsInFile, kChannels);
  for (int i = 0; i < in.Channels; ++i) {
    const auto name = keys.find("probe" + std::to_string(i + 1));
    in.Names[i] = name != keys.end() ? ImportedName(name->second, i) : std::to_string(i);
    in.FullNames[i] = name != keys.end() ? name->second : in.Names[i];
  }
  for (int i = in.Channels; i < in.ChannelsInFile; ++i) {
    const auto name = keys.find("probe" + std::to_string(i + 1));
    in.LeftOut.push_back(name != keys.end() ? name->second : std::to_string(i));
  }
  return capture->second;
}

// The data members: "logic-1" alone, or "logic-1-1", "logic-1-2", ...,
// with the sizes they claim.
std::vector<LogicMember> DataMembers(zip_t* za, const std::string& base) {
  std::vector<LogicMember> members;
  const auto add = [&](zip_int64_t index, const std::string& name) {
    zip_stat_t zs;
    zip_stat_init(&zs);
    const bool sized = zip_stat_index(za, zip_uint64_t(index), 0, &zs) == 0 && (zs.valid & ZIP_STAT_SIZE) &&
                       zs.size <= uint64_t(INT64_MAX);
    members.push_back({index, name, sized ? int64_t(zs.size) : -1});
  };
  const zip_int64_t single = zip_name_locate(za, base.c_str(), 0);
  if (single >= 0) {
    add(single, base);
  } else {
    for (int k = 1;; ++k) {
      const std::string name = base + "-" + std::to_string(k);
      const zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
      if (index < 0) break;
      add(index, name);
    }
  }
  if (members.empty()) throw FileError(kDamaged + Said{"no member '", "没有成员'"} + base + "'");
  return members;
}

}  // namespace

ImportedCapture ReadSigrokSession(std::span<const uint8_t> bytes, const ImportOptions& options) {
  Archive archive(bytes);
  zip_t* za = archive.Get();
  ImportedCapture in;
  int unitsize = 1;
  const std::vector<LogicMember> members = DataMembers(za, ReadHeader(za, options, in, unitsize));
  // What the members claim to unpack to is checked before any is read: the
  // least a store of that many samples holds (an idle capture costs its
  // blocks alone); past that the store is checked as it grows.
  uint64_t claimed = 0;
  for (const LogicMember& m : members) claimed += uint64_t(std::max<int64_t>(m.Claimed, 0));
  const uint64_t claimedSamples = claimed / unsigned(unitsize);
  CheckSamplesFit(claimedSamples, SampleStore::MostBytes(claimedSamples, 0), options);
  const auto mask = uint16_t(in.Channels >= 16 ? 0xFFFF : (1u << in.Channels) - 1);
  SampleStoreBuilder samples = ReadLogicMembers(bytes, members, unitsize, mask, options, options.Threads);
  if (samples.Length() == 0) throw FileError(Said{"no samples in the sigrok session", "sigrok会话中没有采样"});
  in.Samples = samples.Finish();
  if (in.ChannelsInFile > in.Channels) in.Notes.push_back(LeftOutNote(in, "logic channels"));
  return in;
}

namespace {

// sigrok keeps the rate in whole Hz: exact for every rate that is one, and
// taken for another when the whole rate nearest it has the same period to
// the picosecond (3 ns: 333333333 Hz). Any other (a period over 1 s that is
// no whole number of Hz, 0.3 Hz, 3 ms) is refused: the session would hold
// another period.
uint64_t SessionHz(const SampleRate& rate) {
  CheckedPeriod(rate, RateAndPeriodText(rate));
  const uint64_t hz = rate.RoundedHz();
  if (rate.WholeHz() || SampleRate::OfHz(hz).TimePs(1) == rate.TimePs(1)) return hz;
  throw FileError(Said{"a sigrok session holds its rate in whole Hz: ", "sigrok会话的采样率只能是整数赫兹："} +
                  RateAndPeriodText(rate) + Said{" would become ", "会变成"} + RateAndPeriodText(SampleRate::OfHz(hz)) +
                  Said{" (a VCD file keeps the period exactly)", "（VCD文件可准确保存该周期）"});
}

// The metadata member: 16 channels named as the label column names them,
// the rate in whole Hz (exact: a rate that is none is refused; else the
// nearest, a member of our own keeping the exact period).
std::string SessionMetadata(const CaptureState& st, const SampleRate& rate, bool exact) {
  std::string metadata = "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=16\n";
  // A member of our own beside (a session file of the window) keeps the
  // exact period; sigrok's metadata then names the nearest whole rate.
  if (rate.HasTimeBase()) metadata += "samplerate=" + RateText(exact ? SessionHz(rate) : rate.RoundedHz()) + "\n";
  metadata += "total analog=0\n";
  for (int i = 0; i < kChannels; ++i) {
    std::string name = ChannelLabelName(st.Channels, i);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    metadata += "probe" + std::to_string(i + 1) + "=" + name + "\n";
  }
  metadata += "unitsize=2\n";
  return metadata;
}

}  // namespace

std::optional<std::string> ReadSigrokMember(std::span<const uint8_t> bytes, const std::string& name, size_t limit) {
  Archive archive(bytes);
  if (zip_name_locate(archive.Get(), name.c_str(), 0) < 0) return std::nullopt;
  return ReadSmallMember(archive.Get(), name.c_str(), limit);
}

std::vector<uint8_t> WriteSigrokSession(const CaptureState& st, const SampleRate& rate) {
  return WriteSigrokSession(st, rate, {});
}

namespace {

// The logic member read out of the capture a piece at a time as libzip
// deflates it: the words are never copied whole.
struct LogicSource {
  const Capture* Cap = nullptr;
  uint64_t Size = 0;  // bytes: 2 a sample
  uint64_t At = 0;    // the next byte
  time_t Mtime = 0;
  std::vector<uint16_t> Words;
  zip_error_t Error{};
};

zip_int64_t ReadLogic(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<LogicSource*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN: s->At = 0; return 0;
    case ZIP_SOURCE_READ: {
      auto* out = static_cast<uint8_t*>(data);
      const uint64_t n = std::min<uint64_t>(len, s->Size - s->At);
      for (uint64_t done = 0; done < n;) {
        // The words holding bytes At .. At + n - 1, a block at a time.
        const uint64_t word = (s->At + done) / 2;
        const auto count = size_t(std::min<uint64_t>(65536, (s->At + n + 1) / 2 - word));
        s->Words.resize(count);
        s->Cap->Read(word, s->Words);
        for (uint64_t b = (s->At + done) - 2 * word; b < 2 * uint64_t(count) && done < n; ++b, ++done)
          out[done] = uint8_t(s->Words[size_t(b / 2)] >> (8 * (b % 2)));
      }
      s->At += n;
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s->Size;
      st->mtime = s->Mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->Error, data, len);
    case ZIP_SOURCE_FREE: delete s; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&s->Error, ZIP_ER_INVAL, 0); return -1;
  }
}

const Said kCannotWrite{"cannot write the session: ", "无法写入会话："};

// Adds the session's members to za (the metadata, the capture's words as
// logic-1-1 and extra) and closes it: written out where za was opened.
// Throws FileError; za is gone either way.
void WriteMembers(zip_t* za, const CaptureState& st, const SampleRate& rate,
                  const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string metadata;
  try {
    metadata = SessionMetadata(st, rate, extra.empty());
  } catch (...) {
    zip_discard(za);
    throw;
  }
  static const char kVersion[] = "2";
  auto added = [&](const char* name, zip_source_t* s) {
    const zip_int64_t index = s ? zip_file_add(za, name, s, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (s) zip_source_free(s);
      return false;
    }
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
  };
  auto add = [&](const char* name, const void* data, size_t size) {
    return added(name, zip_source_buffer(za, data, size, 0));
  };
  auto* logic = new LogicSource;
  logic->Cap = st.Cap.get();
  logic->Size = 2 * uint64_t(std::min<SamplePos>(st.AddrEnd + 1, st.Cap->Held()));
  logic->Mtime = time(nullptr);
  zip_error_init(&logic->Error);
  zip_source_t* logicSource = zip_source_function(za, ReadLogic, logic);
  if (logicSource == nullptr) delete logic;
  const bool ok = add("version", kVersion, 1) && add("metadata", metadata.data(), metadata.size()) &&
                  added("logic-1-1", logicSource) && std::all_of(extra.begin(), extra.end(), [&](const auto& m) {
                    return add(m.first.c_str(), m.second.data(), m.second.size());
                  });
  if (!ok || zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    throw FileError(kCannotWrite + why);
  }
}

}  // namespace

std::vector<uint8_t> WriteSigrokSession(const CaptureState& st, const SampleRate& rate,
                                        const std::vector<std::pair<std::string, std::string>>& extra) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (out == nullptr) throw FileError(kCannotWrite + ZipErrorText(&err));
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (za == nullptr) {
    zip_source_free(out);
    throw FileError(kCannotWrite + ZipErrorText(&err));
  }
  zip_source_keep(out);
  try {
    WriteMembers(za, st, rate, extra);
  } catch (...) {
    zip_source_free(out);
    throw;
  }
  std::vector<uint8_t> bytes;
  zip_stat_t zs;
  zip_stat_init(&zs);
  bool ok = zip_source_stat(out, &zs) == 0 && (zs.valid & ZIP_STAT_SIZE) && zip_source_open(out) == 0;
  if (ok) {
    bytes.resize(size_t(zs.size));
    ok = zip_source_read(out, bytes.data(), bytes.size()) == zip_int64_t(bytes.size());
    zip_source_close(out);
  }
  zip_source_free(out);
  if (!ok)
    throw FileError(Said{"cannot write the session: archive buffer unreadable", "无法写入会话：压缩包缓冲区不可读"});
  return bytes;
}

void WriteSigrokSessionFile(const std::string& path, const CaptureState& st, const SampleRate& rate,
                            const std::vector<std::pair<std::string, std::string>>& extra) {
  // The metadata is checked before any file is made.
  SessionMetadata(st, rate, extra.empty());
  WriteFileAtomicallyVia(path, [&](const std::string& file) {
    int code = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_TRUNCATE, &code);
    if (za == nullptr) {
      zip_error_t err;
      zip_error_init_with_code(&err, code);
      throw FileError(kCannotWrite + ZipErrorText(&err));
    }
    WriteMembers(za, st, rate, extra);
  });
}

}  // namespace zv
