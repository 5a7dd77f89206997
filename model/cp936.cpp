// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/cp936.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace zv {

namespace {

// One conversion direction; the descriptor is opened once per thread and
// reset before every use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv_open ") + from + " -> " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; an input sequence that cannot be converted is replaced by
  // "?" and skipped by skip(bytes at that position, bytes left).
  template <class Skip>
  std::string Run(const std::string& in, Skip skip) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[256];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, size_t(dst - buf));
      if (r != size_t(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ (unmappable or invalid) or EINVAL (incomplete at the end).
      size_t n = skip(reinterpret_cast<const unsigned char*>(src), left);
      src += n;
      left -= n;
      out.push_back('?');
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence at p (at least 1, at most left).
size_t Utf8SeqBytes(const unsigned char* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0 && p[0] <= 0xF7) n = 4;
  else if (p[0] >= 0xE0) n = 3;
  else if (p[0] >= 0xC2 && p[0] <= 0xDF) n = 2;
  if (n > left) n = left;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return i;  // broken sequence: skip its valid part only
  return n;
}

// A lead byte whose trail byte is out of range is skipped alone, so the byte
// after it is read again.
size_t Cp936SeqBytes(const unsigned char* p, size_t left) {
  if (Cp936CharBytes(p[0]) == 1 || left < 2) return 1;
  return (p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F) ? 2 : 1;
}

}  // namespace

std::string Utf8ToCp936(const std::string& utf8) {
  thread_local Converter c("CP936", "UTF-8");
  return c.Run(utf8, Utf8SeqBytes);
}

std::string Cp936ToUtf8(const std::string& cp936) {
  thread_local Converter c("UTF-8", "CP936");
  return c.Run(cp936, Cp936SeqBytes);
}

std::string Cp936Fit(const std::string& utf8, size_t maxBytes) {
  std::string bytes = Utf8ToCp936(utf8);
  size_t keep = 0;
  while (keep < bytes.size()) {
    size_t n = Cp936CharBytes(static_cast<unsigned char>(bytes[keep]));
    if (keep + n > maxBytes || keep + n > bytes.size()) break;
    keep += n;
  }
  bytes.resize(keep);
  return bytes;
}

std::string Utf8FitCp936(const std::string& utf8, size_t maxBytes) { return Cp936ToUtf8(Cp936Fit(utf8, maxBytes)); }

}  // namespace zv
