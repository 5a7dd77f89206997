// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Bytes written a piece at a time into a buffer of fixed size that is handed
// on whenever it fills (to a file, a string): a writer of a long capture
// holds one buffer, never the whole output.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace zv {

class ByteOut {
 public:
  // drain takes each filled part, in order.
  explicit ByteOut(std::function<void(const char*, size_t)> drain, size_t size = size_t(1) << 20)
      : drain_(std::move(drain)), buf_(new char[size]), size_(size) {}
  ByteOut(const ByteOut&) = delete;
  ByteOut& operator=(const ByteOut&) = delete;

  void Put(std::string_view s) {
    if (s.size() > size_ - used_) {
      Flush();
      if (s.size() > size_) return drain_(s.data(), s.size());
    }
    std::memcpy(buf_.get() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void Put(char c) {
    if (used_ == size_) Flush();
    buf_[used_++] = c;
  }
  // Room for n bytes (n at most the buffer's size), to be written from the
  // pointer on and then given back to Commit with the end of what was written.
  char* Room(size_t n) {
    if (n > size_ - used_) Flush();
    return buf_.get() + used_;
  }
  void Commit(const char* end) { used_ = size_t(end - buf_.get()); }
  // Hands on what the buffer holds.
  void Flush() {
    if (used_ != 0) drain_(buf_.get(), used_);
    used_ = 0;
  }

 private:
  std::function<void(const char*, size_t)> drain_;
  std::unique_ptr<char[]> buf_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace zv
