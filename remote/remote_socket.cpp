// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remote_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// Opens both ends of the remote control's Unix socket and refuses paths that belong to another
// user or are open to others. ListenRemote and ConnectRemote check the folder before they look at
// the socket in it, and both use Connect, one to find out whether a listener is already there, the
// other for the real connection. Failures are thrown as RemoteSocketError, except in
// PeerIsThisUser, which answers false. The descriptors returned belong to the caller, who must
// close them.
std::string Mode(mode_t m) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", unsigned(m & 07777));
  return buf;
}

sockaddr_un Address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The path needs room for its terminating zero, which the copy below includes. On Linux sun_path
  // has 108 bytes, so 107 characters fit.
  if (path.size() >= sizeof a.sun_path) throw RemoteSocketError("socket path too long: " + path);
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  return a;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/run/x/a.sock" gives "/run/x". A path without a slash gives "/", not the working folder.
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A stream socket connected to path, or -1 (errno set).
int Connect(const std::string& path) {
  // May throw, so it runs before a descriptor exists that would have to be closed.
  const sockaddr_un a = Address(path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    // close may change errno, and callers put the reason connect failed into their message.
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

}  // namespace

std::string RemoteFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir == nullptr || dir[0] != '/')
    throw RemoteSocketError("XDG_RUNTIME_DIR is not set to a folder: the remote control has nowhere to listen");
  return std::string(dir) + "/zorvane";
}

std::string RemoteSocketPath() { return RemoteFolder() + "/analyzer.sock"; }

void CheckPrivateFolder(const std::string& folder) {
  struct stat st {};
  // lstat looks at the entry itself; stat would follow a link, and the link check below would
  // never match.
  if (::lstat(folder.c_str(), &st) != 0) throw RemoteSocketError(folder + ": " + std::strerror(errno));
  if (S_ISLNK(st.st_mode)) throw RemoteSocketError(folder + " is a symbolic link: refused");
  if (!S_ISDIR(st.st_mode)) throw RemoteSocketError(folder + " is no folder: refused");
  if (st.st_uid != ::geteuid())
    throw RemoteSocketError(folder + " belongs to user " + std::to_string(st.st_uid) + ", not to this one: refused");
  // Looks only at the bits for group and others: 0750 leaves 050 and is refused, while 0700
  // passes.
  if ((st.st_mode & 077) != 0)
    throw RemoteSocketError(folder + " has mode " + Mode(st.st_mode) + ", open to others: refused (it must be 0700)");
}

void MakePrivateFolder(const std::string& folder) {
  // An existing entry is no error yet, since it may be a file, a link or another user's folder;
  // the check afterwards decides. Only the last folder of the path is made, so its parent must
  // exist.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw RemoteSocketError(folder + ": " + std::strerror(errno));
  CheckPrivateFolder(folder);
}

int ListenRemote(const std::string& path) {
  MakePrivateFolder(FolderOf(path));
  const sockaddr_un a = Address(path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // Only a socket of this user's gets past here to the unlink below; a plain file with that name
    // is left alone.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
      throw RemoteSocketError(path + " is there and is no socket of this user's: refused");
    // A connection that succeeds proves that someone listens. The old entry has to go otherwise,
    // because bind refuses a path that exists.
    const int other = Connect(path);
    if (other >= 0) {
      ::close(other);
      throw RemoteSocketError("another window listens on " + path);
    }
    ::unlink(path.c_str());  // left by a program that ended
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw RemoteSocketError(std::string("socket: ") + std::strerror(errno));
  // Mode 0600 from the start: no moment in which others could connect.
  const mode_t old = ::umask(0177);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  const int e = errno;
  ::umask(old);
  if (bound != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    // If bind failed, the chain stopped there and e has its reason; otherwise chmod or listen has
    // just set errno. Read before close can change it.
    const int why = bound != 0 ? e : errno;
    ::close(fd);
    throw RemoteSocketError(path + ": " + std::strerror(why));
  }
  return fd;
}

int ConnectRemote(const std::string& path) {
  CheckPrivateFolder(FolderOf(path));
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    throw RemoteSocketError("no window listens on " + path + " (start it with 'analyzer --remote')");
  if (!S_ISSOCK(st.st_mode)) throw RemoteSocketError(path + " is no socket: refused");
  if (st.st_uid != ::geteuid())
    throw RemoteSocketError(path + " belongs to user " + std::to_string(st.st_uid) + ", not to this one: refused");
  if ((st.st_mode & 077) != 0)
    throw RemoteSocketError(path + " has mode " + Mode(st.st_mode) + ", open to others: refused (it must be 0600)");
  const int fd = Connect(path);
  // The socket's entry can outlive its program, so the connection may still fail after the checks
  // above have passed.
  if (fd < 0) throw RemoteSocketError("no window listens on " + path + ": " + std::strerror(errno));
  return fd;
}

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // If the kernel cannot name the peer, the answer is no, as it is for another user.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid();
}

}  // namespace zv
