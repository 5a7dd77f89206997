// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A zip archive of named members in memory, for tests that build sigrok
// session files of their own.
#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// An archive of the members, stored (not compressed) when store is set.
inline std::vector<uint8_t> MakeZip(const ZipMembers& members, bool store = false) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  zip_source_keep(out);
  for (const auto& [name, data] : members) {
    const zip_int64_t i = zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
    if (store) zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
  }
  zip_close(za);
  zip_stat_t st;
  zip_source_stat(out, &st);
  std::vector<uint8_t> bytes(size_t(st.size));
  zip_source_open(out);
  zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  zip_source_free(out);
  return bytes;
}

}  // namespace zv::test
