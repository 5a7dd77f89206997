// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/file_io.h"

#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "model/byte_out.h"
#include "model/errors.h"

namespace zv {

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
  std::string why;
  switch (err) {
    case ENOENT: why = "File not found"; break;
    case EACCES:
    case EPERM:
    case EROFS: why = "File access denied"; break;
    case ENOSPC:
    case EDQUOT: why = "Disk full"; break;
    case EPIPE: why = "Cannot write, the reading end of the pipe is closed"; break;
    case EFBIG: why = "Cannot write, the file would pass the size limit"; break;
    default: why = std::strerror(err); break;
  }
  throw FileError(why + ": " + path);
}

// Closes a descriptor on every path.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path, size_t limit) {
  // Non-blocking, so that a FIFO (or a device) cannot hold the open up: it
  // is refused below, at once.
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (f.fd < 0) Fail(path, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) Fail(path, errno);
  if (S_ISDIR(st.st_mode)) Fail(path, EISDIR);
  if (!S_ISREG(st.st_mode)) throw FileError(Said{"Not a regular file: ", "不是普通文件："} + path);
  if (st.st_size >= 0 && size_t(st.st_size) > limit) throw FileError(Said{"File too large: ", "文件过大："} + path);
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (n == 0) break;
    if (bytes.size() + size_t(n) > limit) throw FileError(Said{"File too large: ", "文件过大："} + path);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

namespace {

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The file a path names at the end of its symbolic links (the path itself
// when it is none; a dangling link gives the path it points to).
std::string LinkTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    if (hops == 40) Fail(path, ELOOP);
    std::string to(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
    if (n < 0) Fail(path, errno);
    to.resize(size_t(n));
    p = !to.empty() && to[0] == '/' ? to : DirOf(p).append("/").append(to);
  }
}

// Whether this user may write the file st describes. Root passes access()
// for every file, so the mode bits count too: a file nobody may write is
// refused for root as well.
bool MayWrite(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::function<void(int)>& fail) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += size_t(n);
  }
}

// A device or FIFO takes the bytes as they come (a pipe to another program).
void WriteStraight(const std::string& path, std::span<const uint8_t> bytes) {
  Fd f{::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) Fail(path, errno);
  WriteAll(f.fd, bytes, [&](int err) { Fail(path, err); });
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) Fail(path, errno);
}

// Fills a temporary file beside the target (fill(fd, tmp), fd open on tmp;
// reopen: fill may have replaced the file at tmp, which is opened again),
// flushes it to disk and renames it over the target. straight(target) writes
// a device or FIFO instead.
void Replace(const std::string& path, const std::function<void(int fd, const std::string& tmp)>& fill, bool reopen,
             const std::function<void(const std::string& target)>& straight) {
  // A symbolic link stays: the file it names is replaced, beside itself.
  const std::string target = LinkTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(path, EISDIR);
    if (!S_ISREG(old.st_mode)) return straight(target);
    if (!MayWrite(target, old)) Fail(path, EACCES);
  }
  std::string tmp = DirOf(target) + "/.zorvane-XXXXXX";
  Fd f{::mkostemp(tmp.data(), O_CLOEXEC)};
  if (f.fd < 0) Fail(path, errno);
  auto abandon = [&](int err) {
    ::unlink(tmp.c_str());
    Fail(path, err);
  };
  try {
    fill(f.fd, tmp);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  if (reopen) {
    ::close(f.fd);
    f.fd = ::open(tmp.c_str(), O_RDWR | O_CLOEXEC);
    if (f.fd < 0) abandon(errno);
  }
  // The new file gets the permissions of the old one, or those a plain
  // create would give it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);
  if (::fchmod(f.fd, mode) != 0) abandon(errno);
  if (::fsync(f.fd) != 0) abandon(errno);
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) abandon(errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) abandon(errno);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  Replace(
      path, [&](int fd, const std::string&) { WriteAll(fd, bytes, [&](int err) { Fail(path, err); }); }, false,
      [&](const std::string& target) { WriteStraight(target, bytes); });
}

void WriteFileAtomically(const std::string& path, const std::function<void(ByteOut& out)>& write) {
  const auto into = [&](int fd) {
    ByteOut out([&](const char* p, size_t n) {
      WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(p), n), [&](int err) { Fail(path, err); });
    });
    write(out);
    out.Flush();
  };
  Replace(
      path, [&](int fd, const std::string&) { into(fd); }, false,
      [&](const std::string& target) {
        Fd f{::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
        if (f.fd < 0) Fail(path, errno);
        into(f.fd);
        const int fd = f.fd;
        f.fd = -1;
        if (::close(fd) != 0) Fail(path, errno);
      });
}

void WriteFileAtomicallyVia(const std::string& path, const std::function<void(const std::string& file)>& write) {
  Replace(
      path, [&](int, const std::string& tmp) { write(tmp); }, true,
      [&](const std::string& target) {
        // A device or FIFO cannot be seeked in: the file is made aside and
        // copied in.
        const char* dir = std::getenv("TMPDIR");
        std::string tmp = std::string(dir && *dir ? dir : "/tmp") + "/.zorvane-XXXXXX";
        Fd t{::mkostemp(tmp.data(), O_CLOEXEC)};
        if (t.fd < 0) Fail(path, errno);
        struct Unlink {
          const std::string& P;
          ~Unlink() { ::unlink(P.c_str()); }
        } unlink{tmp};
        write(tmp);
        Fd in{::open(tmp.c_str(), O_RDONLY | O_CLOEXEC)};
        if (in.fd < 0) Fail(path, errno);
        Fd out{::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
        if (out.fd < 0) Fail(path, errno);
        uint8_t chunk[65536];
        for (;;) {
          const ssize_t n = ::read(in.fd, chunk, sizeof chunk);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) Fail(path, errno);
          if (n == 0) break;
          WriteAll(out.fd, std::span(chunk, size_t(n)), [&](int err) { Fail(path, err); });
        }
        const int fd = out.fd;
        out.fd = -1;
        if (::close(fd) != 0) Fail(path, errno);
      });
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void IgnoreWriteSignals() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGPIPE, &sa, nullptr);
  ::sigaction(SIGXFSZ, &sa, nullptr);
}

uint64_t AvailableMemory() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
    std::fclose(f);
    if (found) return uint64_t(kb) * 1024;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : uint64_t(1) << 30;
}

}  // namespace zv
