// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/capture_folder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <utility>

#include "files/history_file.h"
#include "model/file_io.h"

namespace zv {

// Stores each capture as its own numbered session file, as long as the disk keeps its reserve.
// Write builds the bytes in memory first, so their exact size can be weighed against the free
// space before a file is created. When the free space can't be read, the largest value is
// returned, and the space check then lets the write go ahead.
uint64_t FreeBytes(const std::string& folder) {
  struct statvfs s {};
  if (statvfs(folder.c_str(), &s) != 0) return ~uint64_t(0);
  return uint64_t(s.f_bavail) * uint64_t(s.f_frsize);
}

CaptureFolder::CaptureFolder(std::string folder) : folder_(std::move(folder)) {
  struct stat s {};
  if (folder_.empty() || stat(folder_.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))
    throw FileError(Said{"not a folder: ", "不是文件夹："} + folder_);
  // Drops one trailing slash, since the file names bring their own; the root folder "/" is kept.
  if (folder_.back() == '/' && folder_.size() > 1) folder_.pop_back();
}

std::string CaptureFolder::Write(const HistoryEntry& e) {
  CaptureHistory one;
  one.Add(e.Cap, e.TakenMs);
  const std::vector<uint8_t> bytes = WriteHistoryFile(one, SessionState{});
  const uint64_t free = Free(folder_);
  // A file of 1 MiB needs at least 65 MiB free.
  if (free < bytes.size() + kReserve) throw DiskFull(DiskFullMessage(folder_, free, written_));
  std::string path;
  // Skips numbers already taken: with files 1 and 2 present, a start at 1 writes 000003 and leaves
  // next_ at 4.
  for (;; ++next_) {
    char name[32];
    std::snprintf(name, sizeof name, "/capture-%06llu.zvs", (unsigned long long)next_);
    path = folder_ + name;
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) break;
  }
  WriteFileAtomically(path, bytes);
  // Reached only after a successful write, so a failed one is not counted and its number stays
  // available.
  ++next_;
  ++written_;
  return path;
}

Said DiskFullMessage(const std::string& folder, uint64_t free, size_t written) {
  const std::string n = std::to_string(written), left = ByteCountText(free);
  return {"disk full: " + folder + " has " + left + " left; " + n + " captures saved, capturing stopped",
          "磁盘空间不足：" + folder + " 只剩 " + left + "，已保存 " + n + " 个采集，采集停止"};
}

}  // namespace zv
