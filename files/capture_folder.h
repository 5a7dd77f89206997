// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Captures written to a folder as they arrive: each one a session file of
// its own ("capture-000001.zvs", the next number no file of the folder has
// yet), written atomically, so a capture written stays whole whatever
// happens after. Before each file the free space of the folder is checked:
// a file that would leave less than the reserve is not written (DiskFull).
#include <cstdint>
#include <string>

#include "model/capture_history.h"
#include "model/errors.h"

namespace zv {

class DiskFull : public FileError {
 public:
  using FileError::FileError;
};

// The bytes free to an unprivileged writer in the folder of path; nothing
// known: the largest value.
uint64_t FreeBytes(const std::string& folder);

class CaptureFolder {
 public:
  // What must stay free after a file.
  static constexpr uint64_t kReserve = uint64_t(64) << 20;

  // Throws FileError when folder is no folder.
  explicit CaptureFolder(std::string folder);
  // Writes the capture as the next numbered file and returns its path.
  // Throws DiskFull (nothing written) when the free space is short, and
  // FileError when the write fails (the file is not there then).
  std::string Write(const HistoryEntry& e);
  size_t Written() const { return written_; }
  // The number the next file takes at the least (the files of the folder
  // skipped).
  void SetNext(uint64_t n) { next_ = n < 1 ? 1 : n; }
  uint64_t Next() const { return next_; }
  const std::string& Folder() const { return folder_; }
  // Free bytes of the folder (a test's stand-in).
  uint64_t (*Free)(const std::string&) = FreeBytes;

 private:
  std::string folder_;
  uint64_t next_ = 1;
  size_t written_ = 0;
};

// "磁盘空间不足：<folder> 只剩 12 MB，已保存 N 个采集，采集停止" (and in English).
Said DiskFullMessage(const std::string& folder, uint64_t free, size_t written);

}  // namespace zv
