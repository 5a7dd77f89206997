// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sigrok-cli as the oracle of the decoder cross-check: raw sample words
// into its uart, i2c and spi decoders, their annotations back.
#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

struct Annotation {
  uint64_t Start = 0;
  uint64_t End = 0;
  std::string Text;
};

// A temporary file holding words as 16-bit little-endian samples; removed
// with the object.
class RawFile {
 public:
  explicit RawFile(const std::vector<uint16_t>& words);
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Runs sigrok-cli over raw 16-channel words at rateHz with one decoder
// ("uart:rx=0:baudrate=115200") and one annotation class
// ("uart=rx-data"); the annotations in order. Fails the test (and gives
// nothing) when sigrok-cli cannot run.
std::vector<Annotation> Sigrok(const RawFile& raw, uint64_t rateHz, const std::string& decoder,
                               const std::string& annotations);

// The sample words of a sigrok session file (.sr), through sigrok-cli's
// binary output: the first 16 channels of the first `limit` samples.
std::vector<uint16_t> SessionWords(const std::string& path, size_t limit);

}  // namespace zv::test
