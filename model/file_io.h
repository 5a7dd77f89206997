// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whole-file reads and atomic writes for every file the program reads or
// writes. Readers take the whole file at once (so a format can check its
// size and every value before anything is applied); writers write a
// temporary file beside the target and rename it over the target, so a
// failed or interrupted save never destroys the file that was there.
// Failures throw FileError with a text naming the file and the reason.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// The whole file; regular files only: a FIFO, device or socket is refused
// at once ("Not a regular file"), never waited on. limit: a file larger than this is refused without being
// read ("too large"), so a foreign file cannot make the reader allocate
// without bound.
std::vector<uint8_t> ReadWholeFile(const std::string& path, size_t limit = size_t(1) << 30);

// Writes bytes to path through a temporary file in the same folder, flushed
// to disk, then renamed over path. The old file stays when anything fails.
// A symbolic link is followed: the file it names is replaced (beside
// itself) and the link stays. A device or FIFO is written straight into.
// An existing file this user may not write is refused ("File access
// denied"), for root too when no write bit is set.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
inline void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The same for a writer that gives its bytes as it makes them (write(out)
// puts them into out, in pieces): the file is written as they come, never
// held whole. What write throws is thrown on (the temporary file removed).
class ByteOut;
void WriteFileAtomically(const std::string& path, const std::function<void(ByteOut& out)>& write);
// The same for a writer that writes a file itself, at the path it is given
// (a file it may replace or seek in): a temporary file beside path that then
// takes path's place. For a device or FIFO the file is made in the folder
// of temporary files and copied into it.
void WriteFileAtomicallyVia(const std::string& path, const std::function<void(const std::string& file)>& write);

// Sets SIGPIPE and SIGXFSZ to be ignored, for the programs' main(): a pipe
// whose reader has quit and a file past `ulimit -f` then fail the write
// (EPIPE, EFBIG) and are reported as any failed write ("Cannot write ...",
// the temporary file removed) instead of ending the process.
void IgnoreWriteSignals();

// The memory the system has available now, in bytes (MemAvailable; the
// physical memory when the kernel says nothing of it).
uint64_t AvailableMemory();

// Whether both paths name one existing file (links followed).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace zv
