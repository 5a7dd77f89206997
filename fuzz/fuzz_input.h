// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers of the fuzz targets. Readers of fixed-size files check the size
// first, so most inputs would stop there: each target also feeds the input
// laid over a file of the right size (zero beyond the input), which takes
// the mutations into the checks of every field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace zv::fuzz {

// The input copied over the first bytes of a buffer of `size` zero bytes
// (kept between runs: only the bytes the last input covered are cleared).
class Fitted {
 public:
  explicit Fitted(size_t size) : bytes_(size, 0) {}
  std::span<const uint8_t> Over(const uint8_t* data, size_t n) {
    std::memset(bytes_.data(), 0, used_);
    used_ = n < bytes_.size() ? n : bytes_.size();
    if (used_) std::memcpy(bytes_.data(), data, used_);
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

// The memory the readers of other tools' files may give the samples: a dump
// or session whose store would cost more is refused (FileError) before it is
// built or as it grows, so a mutation to a huge length costs no time. 8M
// samples that change at every one; idle ones cost their blocks alone.
inline constexpr uint64_t kMemoryLimit = uint64_t(16) << 20;
// The most a capture of such a file holds: the reader's store, and the
// blocks that fill it up to the analyser's memory.
inline constexpr uint64_t kMaxStoreBytes = kMemoryLimit + (uint64_t(1) << 20);

// A property every accepted input must keep; a broken one is a finding.
inline void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace zv::fuzz
