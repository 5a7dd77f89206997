// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decode process's side of the engine's socket (see
// decoders/sigrok/wire.h): it starts the library, answers the engine's
// requests one after the other on the calling thread, and returns when the
// engine closes the socket.

namespace zv::sigrok::srd {

// Serves the engine on fd; the process's exit status.
int Serve(int fd);

}  // namespace zv::sigrok::srd
