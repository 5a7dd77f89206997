#include "files/sigrok_session.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "model/errors.h"

namespace zv {

namespace {

constexpr size_t kMetadataLimit = 1 << 16;

std::string ZipErrorText(zip_error_t* e) {
  const char* s = zip_error_strerror(e);
  return s ? s : "unknown error";
}

// An open archive over a byte buffer; closed (or discarded) on every path.
class Archive {
 public:
  Archive(std::span<const uint8_t> bytes) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (src == nullptr) Fail(&err);
    za_ = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (za_ == nullptr) {
      zip_source_free(src);
      Fail(&err);
    }
  }
  ~Archive() { zip_discard(za_); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  zip_t* Get() const { return za_; }

 private:
  [[noreturn]] static void Fail(zip_error_t* err) {
    const std::string why = ZipErrorText(err);
    zip_error_fini(err);
    throw FileError("not a sigrok session file: " + why);
  }
  zip_t* za_ = nullptr;
};

// One member, read in pieces.
class Member {
 public:
  Member(zip_t* za, zip_int64_t index, const std::string& name) : name_(name) {
    f_ = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (f_ == nullptr) throw FileError("damaged sigrok session file: member " + name + ": " + zip_strerror(za));
  }
  ~Member() { zip_fclose(f_); }
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;
  // Up to n bytes; 0 at the end of the member.
  size_t Read(uint8_t* out, size_t n) {
    const zip_int64_t got = zip_fread(f_, out, n);
    if (got < 0) {
      throw FileError("damaged sigrok session file: member " + name_ + ": " + zip_file_strerror(f_));
    }
    return size_t(got);
  }

 private:
  std::string name_;
  zip_file_t* f_ = nullptr;
};

// The whole of a small member; refuses one larger than limit.
std::string ReadSmallMember(zip_t* za, const char* name, size_t limit) {
  const zip_int64_t index = zip_name_locate(za, name, 0);
  if (index < 0) throw FileError(std::string("not a sigrok session file: no member '") + name + "'");
  Member m(za, index, name);
  std::string text;
  uint8_t buf[4096];
  for (;;) {
    const size_t got = m.Read(buf, sizeof buf);
    if (got == 0) break;
    text.append(reinterpret_cast<const char*>(buf), got);
    if (text.size() > limit) throw FileError(std::string("damaged sigrok session file: member '") + name + "' too large");
  }
  return text;
}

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
    if (j == std::string::npos) j = text.size();
    const std::string line = Trimmed(text.substr(i, j - i));
    i = j + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || section != "device 1") continue;
    keys[Trimmed(line.substr(0, eq))] = Trimmed(line.substr(eq + 1));
  }
  return keys;
}

int SmallNumber(const std::map<std::string, std::string>& keys, const std::string& key, int fallback, int max) {
  const auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  const std::string& v = it->second;
  if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < 1 ||
      std::stoi(v) > max) {
    throw FileError("damaged sigrok session file: bad " + key + " '" + v + "'");
  }
  return std::stoi(v);
}

}  // namespace

ImportedCapture ReadSigrokSession(std::span<const uint8_t> bytes, const ImportOptions& options) {
  Archive archive(bytes);
  zip_t* za = archive.Get();

  const std::string version = Trimmed(ReadSmallMember(za, "version", 16));
  if (version != "1" && version != "2") throw FileError("unsupported sigrok session version '" + version + "'");
  const std::map<std::string, std::string> keys = DeviceSection(ReadSmallMember(za, "metadata", kMetadataLimit));

  const auto capture = keys.find("capturefile");
  if (capture == keys.end() || capture->second.empty()) throw FileError("the sigrok session holds no logic data");
  const int unitsize = SmallNumber(keys, "unitsize", 1, 8);
  const int probes = SmallNumber(keys, "total probes", unitsize * 8, 65536);

  ImportedCapture in;
  if (options.Rate.HasTimeBase()) {
    in.Rate = options.Rate;
  } else {
    const auto rate = keys.find("samplerate");
    if (rate == keys.end()) throw NoSamplePeriod("the sigrok session names no samplerate");
    in.Rate = RateOf(ParseRate(rate->second), rate->second);
  }

  in.ChannelsInFile = std::min(probes, unitsize * 8);
  in.Channels = std::min(in.ChannelsInFile, kChannels);
  for (int i = 0; i < in.Channels; ++i) {
    const auto name = keys.find("probe" + std::to_string(i + 1));
    in.Names[i] = name != keys.end() ? ImportedName(name->second, i) : std::to_string(i);
    in.FullNames[i] = name != keys.end() ? name->second : in.Names[i];
  }

  // The data members: "logic-1" alone, or "logic-1-1", "logic-1-2", ...
  const std::string base = capture->second;
  std::vector<std::pair<zip_int64_t, std::string>> members;
  const zip_int64_t single = zip_name_locate(za, base.c_str(), 0);
  if (single >= 0) {
    members.emplace_back(single, base);
  } else {
    for (int k = 1;; ++k) {
      const std::string name = base + "-" + std::to_string(k);
      const zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
      if (index < 0) break;
      members.emplace_back(index, name);
    }
  }
  if (members.empty()) throw FileError("damaged sigrok session file: no member '" + base + "'");

  // What the members claim, for the note only.
  uint64_t claimed = 0;
  for (const auto& [index, name] : members) {
    zip_stat_t zs;
    zip_stat_init(&zs);
    if (zip_stat_index(za, zip_uint64_t(index), 0, &zs) == 0 && (zs.valid & ZIP_STAT_SIZE)) claimed += zs.size;
  }

  const uint16_t channelMask = uint16_t(in.Channels >= 16 ? 0xFFFF : (1u << in.Channels) - 1);
  in.Samples.reserve(size_t(std::min<uint64_t>(claimed / unsigned(unitsize), kSampleWords)));
  uint8_t unit[8] = {};
  size_t unitFill = 0;
  uint8_t buf[65536];
  bool full = false;
  uint64_t read = 0;
  for (const auto& [index, name] : members) {
    Member m(za, index, name);
    for (;;) {
      const size_t got = m.Read(buf, sizeof buf);
      if (got == 0) break;
      read += got;
      for (size_t i = 0; i < got; ++i) {
        unit[unitFill++] = buf[i];
        if (unitFill < size_t(unitsize)) continue;
        unitFill = 0;
        const uint16_t w = uint16_t(unit[0] | (unitsize > 1 ? unit[1] << 8 : 0));
        in.Samples.push_back(uint16_t(w & channelMask));
        if (in.Samples.size() == kSampleWords) {
          full = true;
          break;
        }
      }
      if (full) break;
    }
    if (full) break;
  }
  if (in.Samples.empty()) throw FileError("no samples in the sigrok session");
  // Past the sample memory the members are not read: what they claim counts.
  in.SamplesInFile = full ? std::max<uint64_t>(claimed, read) / unsigned(unitsize) : in.Samples.size();

  if (in.ChannelsInFile > in.Channels) {
    in.Notes.push_back("the file has " + std::to_string(in.ChannelsInFile) + " logic channels; reading the first 16");
  }
  if (in.SamplesInFile > in.Samples.size()) {
    in.Notes.push_back("the file holds " + std::to_string(in.SamplesInFile) + " samples; reading the first " +
                       std::to_string(in.Samples.size()));
  }
  return in;
}

std::vector<uint8_t> WriteSigrokSession(const CaptureState& st, const SampleRate& rate) {
  const uint32_t n = st.AddrEnd + 1;
  std::string metadata = "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=16\n";
  // sigrok keeps the rate in whole Hz: exact for every rate that is one.
  if (rate.HasTimeBase()) metadata += "samplerate=" + RateText(rate.RoundedHz()) + "\n";
  metadata += "total analog=0\n";
  for (int i = 0; i < kChannels; ++i) {
    std::string name = ChannelLabelName(st, i);
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    metadata += "probe" + std::to_string(i + 1) + "=" + name + "\n";
  }
  metadata += "unitsize=2\n";
  std::vector<uint8_t> logic(size_t(n) * 2);
  for (uint32_t k = 0; k < n; ++k) {
    logic[2 * k] = uint8_t(st.SampleBuf[k]);
    logic[2 * k + 1] = uint8_t(st.SampleBuf[k] >> 8);
  }
  static const char kVersion[] = "2";

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (out == nullptr) throw FileError("cannot write the session: " + ZipErrorText(&err));
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (za == nullptr) {
    zip_source_free(out);
    throw FileError("cannot write the session: " + ZipErrorText(&err));
  }
  zip_source_keep(out);
  auto add = [&](const char* name, const void* data, size_t size) {
    zip_source_t* s = zip_source_buffer(za, data, size, 0);
    const zip_int64_t index = s ? zip_file_add(za, name, s, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (s) zip_source_free(s);
      return false;
    }
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
  };
  const bool added = add("version", kVersion, 1) && add("metadata", metadata.data(), metadata.size()) &&
                     add("logic-1-1", logic.data(), logic.size());
  if (!added || zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(out);
    throw FileError("cannot write the session: " + why);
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
  if (!ok) throw FileError("cannot write the session: archive buffer unreadable");
  return bytes;
}

}  // namespace zv
