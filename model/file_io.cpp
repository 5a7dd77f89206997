#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) Fail(path, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) Fail(path, errno);
  if (S_ISDIR(st.st_mode)) Fail(path, EISDIR);
  if (st.st_size >= 0 && size_t(st.st_size) > limit) throw FileError("File too large: " + path);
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
    if (bytes.size() + size_t(n) > limit) throw FileError("File too large: " + path);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string tmp = dir + "/.zorvane-XXXXXX";
  Fd f{::mkostemp(tmp.data(), O_CLOEXEC)};
  if (f.fd < 0) Fail(path, errno);
  auto abandon = [&](int err) {
    ::unlink(tmp.c_str());
    Fail(path, err);
  };
  // The new file gets the permissions a plain create would give it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  if (::fchmod(f.fd, mode) != 0) abandon(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    done += size_t(n);
  }
  if (::fsync(f.fd) != 0) abandon(errno);
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) abandon(errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) abandon(errno);
}

}  // namespace zv
