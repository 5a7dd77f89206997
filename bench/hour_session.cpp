// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hour_session.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace zv::bench {

namespace {

// Generates sigrok session archives on disk without holding their samples in memory. Write
// registers one libzip source per member, whose state is only a sample range; zip_close then pulls
// the bytes through ReadMember, which has Fill compute them from the absolute sample number,
// pasting in Burst. A file already present under the final name is reused as it is, so changed
// sample data needs a new file name.
constexpr uint64_t kMember = 4 << 20;      // bytes a member, as sigrok writes them
constexpr uint64_t kBurstEvery = 500'000;  // samples: 0.5 s at 1 MHz
constexpr uint8_t kIdle = 0x03;            // SCL and SDA high

// One I2C read of a sensor at 100 kHz (10 samples a bit): start, address
// and write, the register, repeated start, address and read, two data bytes
// and a checksum byte, stop.
std::vector<uint8_t> Burst(uint8_t data) {
  std::vector<uint8_t> s;
  // One byte a sample: SCL in bit 0, SDA in bit 1, held for n samples.
  auto put = [&s](bool scl, bool sda, int n) { s.insert(s.end(), size_t(n), uint8_t((scl ? 1 : 0) | (sda ? 2 : 0))); };
  auto byte = [&](uint8_t b) {
    // SDA changes only as SCL goes low, 5 samples before it rises. The pass with i = -1 sends the
    // ninth bit; testing i >= 0 first avoids a negative shift.
    for (int i = 7; i >= -1; --i) {  // 8 bits and the acknowledge (low)
      const bool bit = i >= 0 && ((b >> i) & 1);
      put(false, bit, 5);
      put(true, bit, 5);
    }
  };
  put(true, true, 10);
  put(true, false, 5);  // start
  byte(0x5A << 1);
  byte(0x07);
  // SDA is raised while SCL is low, so that its fall with SCL high reads as a start and not as a
  // stop.
  put(false, true, 5);
  put(true, true, 5);
  put(true, false, 5);  // repeated start
  byte((0x5A << 1) | 1);
  byte(data);
  byte(0x3A);
  byte(uint8_t(data ^ 0xC5));
  put(false, false, 5);
  put(true, false, 5);
  put(true, true, 10);  // stop
  return s;
}

// The logic bytes of samples first .. first + out.size() - 1.
void Fill(uint64_t first, std::span<uint8_t> out) {
  std::fill(out.begin(), out.end(), kIdle);
  const uint64_t end = first + out.size();
  // Starting at the period holding first is enough: a burst takes 590 samples from offset 1000, so
  // none reaches into the next period.
  for (uint64_t b = first / kBurstEvery; b * kBurstEvery < end; ++b) {
    // The data byte wraps modulo 256: burst 7 gives 259, hence 3.
    const std::vector<uint8_t> burst = Burst(uint8_t(b * 37));
    const uint64_t at = b * kBurstEvery + 1000;
    for (size_t i = 0; i < burst.size(); ++i) {
      // Clipped at both ends, so a burst split between two reads comes out the same as in one.
      if (at + i >= first && at + i < end) out[size_t(at + i - first)] = burst[i];
    }
  }
}

// A member made as libzip reads it.
struct MemberSource {
  uint64_t First = 0, Size = 0, At = 0;
};

zip_int64_t ReadMember(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* m = static_cast<MemberSource*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN: m->At = 0; return 0;
    case ZIP_SOURCE_READ: {
      // At the member's end n is 0, which tells libzip the data is finished.
      const uint64_t n = std::min<uint64_t>(len, m->Size - m->At);
      Fill(m->First + m->At, {static_cast<uint8_t*>(data), size_t(n)});
      m->At += n;
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = m->Size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    // libzip owns the MemberSource once the source is made, and it is released here.
    case ZIP_SOURCE_FREE: delete m; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

std::string Write(const char* name, uint64_t member) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  if (std::filesystem::exists(path)) return path;
  // Built under another name and renamed when complete, so an interrupted run leaves no partial
  // file to be reused.
  const std::string part = path + ".part";
  int err = 0;
  zip_t* za = zip_open(part.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) throw std::runtime_error("cannot write " + part);
  // Static because zip_source_buffer keeps the pointer without copying; the bytes are read only in
  // zip_close.
  static const char kVersion[] = "2";
  static const std::string kMetadata =
      "[global]\nsigrok version=0.6.0\n\n[device 1]\ncapturefile=logic-1\ntotal probes=8\nsamplerate=1 MHz\n"
      "total analog=0\nprobe1=SCL\nprobe2=SDA\nprobe3=D2\nprobe4=D3\nprobe5=D4\nprobe6=D5\nprobe7=D6\nprobe8=D7\n"
      "unitsize=1\n";
  zip_file_add(za, "version", zip_source_buffer(za, kVersion, 1, 0), 0);
  zip_file_add(za, "metadata", zip_source_buffer(za, kMetadata.data(), kMetadata.size(), 0), 0);
  int k = 1;
  for (uint64_t first = 0; first < kHourSamples; first += member, ++k) {
    // One byte a sample, so member sizes are also sample counts. With 4 MiB members the 173rd and
    // last holds the remaining 2,580,480.
    auto* m = new MemberSource{first, std::min(member, kHourSamples - first), 0};
    zip_source_t* src = zip_source_function(za, ReadMember, m);
    const std::string name = "logic-1-" + std::to_string(k);
    if (zip_file_add(za, name.c_str(), src, 0) < 0) throw std::runtime_error("cannot add " + name);
  }
  if (zip_close(za) != 0) throw std::runtime_error("cannot write " + part);
  std::filesystem::rename(part, path);
  return path;
}

}  // namespace

const std::string& HourSession() {
  static const std::string path = Write("zorvane_bench_hour_i2c_v1.sr", kMember);
  return path;
}

const std::string& HourSessionOddMembers() {
  // Gives 725 members, the last of 768 samples, all idle since a burst starts 1000 samples into
  // its period.
  static const std::string path = Write("zorvane_bench_hour_i2c_odd_v1.sr", 1'000'000);
  return path;
}

}  // namespace zv::bench
