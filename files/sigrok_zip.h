// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The zip archive of a sigrok session as its readers open it: an archive
// over the file's bytes (one for each thread that reads it), a member read
// in pieces, and the texts of what goes wrong.
#include <zip.h>

#include <cstdint>
#include <span>
#include <string>

#include "model/errors.h"

namespace zv::sigrok_zip {

inline const Said kNotSession{"not a sigrok session file: ", "不是sigrok会话文件："};
inline const Said kDamaged{"damaged sigrok session file: ", "sigrok会话文件损坏："};

inline std::string ZipErrorText(zip_error_t* e) {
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
    throw FileError(kNotSession + why);
  }
  zip_t* za_ = nullptr;
};

// One member, read in pieces.
class Member {
 public:
  Member(zip_t* za, zip_int64_t index, const std::string& name) : name_(name) {
    f_ = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (f_ == nullptr) throw FileError(kDamaged + Said{"member ", "成员"} + name + ": " + zip_strerror(za));
  }
  ~Member() { zip_fclose(f_); }
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;
  // Up to n bytes; 0 at the end of the member.
  size_t Read(uint8_t* out, size_t n) {
    const zip_int64_t got = zip_fread(f_, out, n);
    if (got < 0) { throw FileError(kDamaged + Said{"member ", "成员"} + name_ + ": " + zip_file_strerror(f_)); }
    return size_t(got);
  }

 private:
  std::string name_;
  zip_file_t* f_ = nullptr;
};

}  // namespace zv::sigrok_zip
