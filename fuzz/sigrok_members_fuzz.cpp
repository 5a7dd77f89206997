// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sigrok session reader past the zip structure: the input is split into
// the members of a well-formed archive, so the mutations reach the version,
// the metadata and the logic data instead of stopping at the zip headers.
// Input: a flags byte (bit 0: logic in two members, bit 1: stored, not
// deflated), then the version and the metadata, each with a 2-byte length,
// then the logic data. The seeds in fuzz/corpus/sigrok_members/ are the
// sessions of fuzz/corpus/sigrok_session/ in this form.
#include <zip.h>

#include <string>
#include <vector>

#include "files/sigrok_session.h"
#include "fuzz/fuzz_input.h"
#include "model/errors.h"

namespace {

struct Cursor {
  const uint8_t* p;
  size_t n;
  std::string Take(size_t want) {
    const size_t k = want < n ? want : n;
    std::string s(reinterpret_cast<const char*>(p), k);
    p += k;
    n -= k;
    return s;
  }
  size_t Length() {
    const std::string b = Take(2);
    return b.size() == 2 ? size_t(uint8_t(b[0]) | uint8_t(b[1]) << 8) : 0;
  }
};

std::vector<uint8_t> Zip(const std::vector<std::pair<std::string, std::string>>& members, bool store) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = out ? zip_open_from_source(out, ZIP_TRUNCATE, &err) : nullptr;
  zip_error_fini(&err);
  if (za == nullptr) {
    if (out) zip_source_free(out);
    return {};
  }
  zip_source_keep(out);
  for (const auto& [name, data] : members) {
    zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
    const zip_int64_t i = s ? zip_file_add(za, name.c_str(), s, 0) : -1;
    if (i < 0) {
      if (s) zip_source_free(s);
      continue;
    }
    zip_set_file_compression(za, zip_uint64_t(i), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
  }
  std::vector<uint8_t> bytes;
  if (zip_close(za) != 0) {
    zip_discard(za);
  } else {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
      bytes.resize(size_t(st.size));
      if (zip_source_read(out, bytes.data(), bytes.size()) != zip_int64_t(bytes.size())) bytes.clear();
      zip_source_close(out);
    }
  }
  zip_source_free(out);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  Cursor c{data + 1, size - 1};
  const std::string version = c.Take(c.Length());
  const std::string metadata = c.Take(c.Length());
  const std::string logic = c.Take(c.n);
  std::vector<std::pair<std::string, std::string>> members = {{"version", version}, {"metadata", metadata}};
  if (flags & 1) {
    members.emplace_back("logic-1-1", logic.substr(0, logic.size() / 2));
    members.emplace_back("logic-1-2", logic.substr(logic.size() / 2));
  } else {
    members.emplace_back("logic-1-1", logic);
  }
  const std::vector<uint8_t> zip = Zip(members, (flags & 2) != 0);
  if (zip.empty()) return 0;
  try {
    const zv::ImportedCapture in = zv::ReadSigrokSession(zip, {.MemoryLimit = zv::fuzz::kMemoryLimit});
    zv::fuzz::Require(in.Samples.Length() != 0 && in.Samples.Bytes() <= zv::fuzz::kMemoryLimit && in.Channels >= 1 &&
                      in.Channels <= 16 && in.Rate.HasTimeBase());
  } catch (const zv::FileError&) {}
  return 0;
}
