// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the remote control listens and who may reach it: a Unix socket in
// $XDG_RUNTIME_DIR/zorvane/, a folder of mode 0700 that this user owns, the
// socket of mode 0600. A folder or socket of another user, a symbolic link,
// or one that others may enter or write is refused on both sides, and the
// window answers no peer of another user.
#include <stdexcept>
#include <string>

namespace zv {

class RemoteSocketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// $XDG_RUNTIME_DIR/zorvane (RemoteSocketError when the variable is unset or
// no absolute path).
std::string RemoteFolder();
// The window's socket in it.
std::string RemoteSocketPath();

// Refuses (RemoteSocketError) a folder that is missing, no folder, a link,
// not this user's, or open to group or others.
void CheckPrivateFolder(const std::string& folder);
// Makes the folder (mode 0700) when it is missing, then checks it.
void MakePrivateFolder(const std::string& folder);

// A listening socket at path (its folder made and checked; a socket left
// by a program that ended is replaced; one another program listens on is
// refused), mode 0600. Returns the descriptor (close-on-exec).
int ListenRemote(const std::string& path);
// Connects to the window's socket after checking its folder and the socket
// itself (this user's, mode 0600 or stricter). Returns the descriptor.
int ConnectRemote(const std::string& path);
// Whether the peer of a connected socket runs as this user.
bool PeerIsThisUser(int fd);

}  // namespace zv
