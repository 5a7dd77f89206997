// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/decode_process.h"

#include "decoders/sigrok/to_annotations.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Runs the decoders in a separate process and exchanges framed messages with it over one socket.
// The constructor spawns the program and waits for its Hello; the loading methods use Ask, which
// waits for one kind of reply, while Run sends samples and collects annotations in the same loop.
// They share two buffers: Flush moves out_ into the socket, Fill appends what has arrived to in_,
// and Next cuts whole messages from it. Once Kill or Ended has cleared fd_ and pid_, Ask and Run
// refuse to start.
extern char** environ;

namespace zv::sigrok {

namespace {

using wire::Type;
using Clock = std::chrono::steady_clock;

// How often a wait looks at its stop and cancel flags.
constexpr int kTickMs = 50;
// Samples written ahead of the process: a cancelled run stops after those.
constexpr size_t kAheadBytes = 256 * 1024;

std::string SignalName(int sig) {
  const char* abbrev = sigabbrev_np(sig);
  return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(sig);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The classes of each level whose annotations the process sends: those
// request keeps, less those shown in a hidden row only; empty: all.
std::vector<std::vector<bool>> KeptClasses(const std::vector<CheckedSetup>& stack,
                                           const std::vector<std::vector<int>>& rowOfClass, const RunRequest& request) {
  const bool hides = std::any_of(request.HiddenRows.begin(), request.HiddenRows.end(), [](const std::vector<bool>& h) {
    return std::find(h.begin(), h.end(), true) != h.end();
  });
  if (request.KeepClasses.empty() && !hides) return {};
  std::vector<std::vector<bool>> kept(stack.size());
  for (size_t level = 0; level < stack.size(); ++level) {
    const size_t classes = stack[level].Info->Classes.size();
    for (size_t c = 0; c < classes; ++c) {
      // Short lists are read in opposite ways: a class that a non-empty KeepClasses does not reach
      // is dropped, while a row that HiddenRows does not reach is shown.
      bool keep =
          request.KeepClasses.empty() || (level < request.KeepClasses.size() && c < request.KeepClasses[level].size() &&
                                          request.KeepClasses[level][c]);
      if (keep && level < request.HiddenRows.size() && c < rowOfClass[level].size()) {
        // RowOfClass leaves no class at -1, since DisplayRows adds a row for each class in none,
        // so the cast cannot turn a negative number into a huge one.
        const auto row = size_t(rowOfClass[level][c]);
        keep = row >= request.HiddenRows[level].size() || !request.HiddenRows[level][row];
      }
      kept[level].push_back(keep);
    }
  }
  return kept;
}

}  // namespace

// The environment variable is taken without a check. Otherwise a program at /opt/app/bin/x looks
// in /opt/app/bin, then in /opt/app.
std::string DecodeProcess::Program() {
  if (const char* env = std::getenv("ZORVANE_DECODE"); env && *env) return env;
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  // readlink writes no closing zero, so the length it returns must be used.
  const std::string dir = n > 0 ? Folder(std::string(self, size_t(n))) : ".";
  for (const std::string& candidate : {dir + "/zorvane-decode", Folder(dir) + "/zorvane-decode"}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // Nothing was found, but the path is still returned so that the message about the failed start
  // can name it.
  return dir + "/zorvane-decode";
}

DecodeProcess::DecodeProcess(const std::atomic<bool>& stop) : stop_(stop) {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    throw ProcessEnded(std::string("the decoder process cannot be started: ") + std::strerror(errno));
  }
  // The process's end goes to its fd 3 (a dup2 onto another number, so the
  // copy is not closed on exec).
  int child = sv[1];
  if (child == 3) {
    child = ::fcntl(sv[1], F_DUPFD_CLOEXEC, 4);
    ::close(sv[1]);
  }
  const std::string program = Program();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, child, 3);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals are inherited across exec. The process starts with none blocked
  // and default actions, whatever the calling thread has set.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  // The copy of the process's end held here has to be closed as well: while it is open, recv would
  // report no end of stream after the process has died.
  posix_spawnattr_destroy(&attr);
  ::close(child);
  // posix_spawn returns the error number itself, so rc and not errno goes into the message.
  if (rc != 0) {
    ::close(sv[0]);
    throw ProcessEnded("the decoder process " + program + " cannot be started: " + std::strerror(rc));
  }
  pid_ = pid;
  fd_ = sv[0];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // The process speaks first: for Hello, Ask queues nothing and only waits. A program that starts
  // and exits at once is noticed here.
  const std::string hello = Ask(Type::Hello, "", Type::Hello);
  wire::Reader r(hello);
  initError_ = r.Str();
}

DecodeProcess::~DecodeProcess() { Kill(); }

bool DecodeProcess::Alive() {
  // A successful WNOHANG wait has already reaped the process. pid_ is cleared before Kill so that
  // it only closes the socket and does not signal a number the system may have reused.
  if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
    pid_ = -1;
    Kill();
  }
  return pid_ > 0;
}

void DecodeProcess::Kill() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // Waiting after SIGKILL reaps the process, so no zombie stays behind; only an interrupted wait
    // is repeated.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
  }
  pid_ = -1;
}

std::string DecodeProcess::Ended() {
  // Closed before the wait, because waitpid blocks until the process exits, and one still reading
  // then gets end of stream.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {}
  pid_ = -1;
  if (got > 0 && WIFSIGNALED(status)) return "the decoder process ended (" + SignalName(WTERMSIG(status)) + ")";
  if (got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    return "the decoder process " + Program() + " could not be run";
  }
  if (got > 0 && WIFEXITED(status)) {
    return "the decoder process ended (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return "the decoder process ended";
}

bool DecodeProcess::Flush() {
  while (!out_.empty()) {
    // MSG_NOSIGNAL turns a write to a closed socket into an error return; without it SIGPIPE could
    // end the whole program.
    const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // A full socket is no failure: the unsent rest stays in out_ for the next call.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    out_.erase(0, size_t(n));
  }
  return true;
}

bool DecodeProcess::Fill() {
  char buf[65536];
  while (true) {
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // Zero means that the other end was closed, which counts as a failure just like an error.
    if (n <= 0) return false;
    in_.append(buf, size_t(n));
  }
}

bool DecodeProcess::Next(Type& type, std::string& body) {
  if (in_.size() < wire::kHeader) return false;
  wire::Reader head(in_.data(), wire::kHeader);
  type = Type(head.U32());
  const uint32_t n = head.U32();
  // Checked before waiting for the body, so that a senseless length is refused at once and not
  // buffered for. Until a message is complete, in_ is left untouched and its header is read again
  // next time.
  if (n > wire::kMaxBody) throw wire::WireError("decoder process: a message too long");
  if (in_.size() < wire::kHeader + n) return false;
  body.assign(in_, wire::kHeader, n);
  in_.erase(0, wire::kHeader + n);
  return true;
}

std::string DecodeProcess::Ask(Type type, const std::string& body, Type want) {
  if (!Alive()) throw ProcessEnded("the decoder process ended");
  if (type != Type::Hello) out_ += wire::Frame(type, body);
  while (true) {
    Type got;
    std::string reply;
    if (Next(got, reply)) {
      // Messages of another kind are dropped and the wait goes on.
      if (got == want) return reply;
      continue;
    }
    if (stop_.load()) {
      Kill();
      throw ProcessEnded("stopped");
    }
    // POLLOUT is asked for only with something to send. An idle socket is nearly always writable,
    // so poll would otherwise return at once and the loop would spin.
    pollfd p{fd_, short(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
    if (::poll(&p, 1, kTickMs) < 0 && errno != EINTR) throw ProcessEnded(Ended());
    if (!Flush() || !Fill()) throw ProcessEnded(Ended());
  }
}

Catalogue DecodeProcess::LoadAll() {
  const std::string reply = Ask(Type::LoadAll, "", Type::Catalogue);
  wire::Reader r(reply);
  return wire::GetCatalogue(r);
}

Catalogue DecodeProcess::Load(const std::vector<std::string>& ids) {
  wire::Writer w;
  w.U32(uint32_t(ids.size()));
  for (const std::string& id : ids) w.Str(id);
  const std::string reply = Ask(Type::Load, w.Bytes, Type::Catalogue);
  wire::Reader r(reply);
  return wire::GetCatalogue(r);
}

RunResult DecodeProcess::Run(const std::vector<CheckedSetup>& stack, const RunRequest& request,
                             const std::atomic<bool>& cancel) {
  // The stack must have at least one level; the first one's id opens the failure messages.
  const std::string who = stack.front().Info->Id;
  if (!Alive()) return {RunResult::Status::Failed, who + ": the decoder process ended", {}};
  ++runs_;
  RunResult result;
  std::vector<std::vector<int>> rowOfClass;
  // AsRuns: each annotation goes into its decoder's run as it comes, its
  // texts read in place; no list of the decoders' own is kept.
  std::vector<RunBuilder> builders;
  for (const CheckedSetup& c : stack) {
    if (request.AsRuns) builders.emplace_back(*c.Info);
    else result.Outputs.push_back({c.Info->Id, {}});
    rowOfClass.push_back(RowOfClass(*c.Info));
  }
  wire::AnnotationView view;
  wire::Writer run;
  wire::PutRun(run, request.SampleRateHz, stack, KeptClasses(stack, rowOfClass, request));
  out_ += wire::Frame(Type::Run, run.Bytes);

  const SampleStore& words = *request.Samples;
  const uint64_t held = words.Length();
  // A SampleCount of 0 means all samples held, and a larger count than that is cut to it.
  const uint64_t count = request.SampleCount != 0 ? std::min<uint64_t>(request.SampleCount, held) : held;
  std::vector<uint16_t> piece;  // one chunk read out of the store
  const size_t chunk = std::max<size_t>(request.ChunkSamples, 1);
  uint64_t at = 0;
  bool ended = false;     // End or Cancel is queued
  bool answered = false;  // the Result is in
  bool cancelled = false;
  Clock::time_point deadline{};
  try {
    // The answer alone does not end the loop: End or Cancel must be queued and fully sent too, so
    // that no part of this run is left in out_ for the next request.
    while (!(answered && ended && out_.empty())) {
      if (!cancelled && (cancel.load() || stop_.load())) {
        cancelled = true;
        // The process gets kGraceMs to answer the Cancel. Samples already queued go out before it.
        deadline = Clock::now() + std::chrono::milliseconds(kGraceMs);
        if (!ended) out_ += wire::Frame(Type::Cancel, "");
        ended = true;
      }
      // The limit is tested before a piece is added, so out_ can pass it by one piece. It also
      // bounds memory when the process reads slowly.
      while (!ended && !answered && out_.size() < kAheadBytes) {
        if (at == count) {
          out_ += wire::Frame(Type::End, "");
          ended = true;
          break;
        }
        const auto n = size_t(std::min<uint64_t>(chunk, count - at));
        piece.resize(n);
        words.Read(at, piece);
        // Samples go out as raw 16-bit words, hence two bytes each.
        out_ += wire::Frame(Type::Samples, std::string(reinterpret_cast<const char*>(piece.data()), n * 2));
        at += n;
      }
      // The process can answer before it has all samples, for example with a failure. No more are
      // sent, but the run is still closed with End.
      if (answered && !ended) {
        out_ += wire::Frame(Type::End, "");
        ended = true;
      }
      if (cancelled && Clock::now() >= deadline) {
        Kill();
        return {RunResult::Status::Cancelled, "", {}};
      }
      pollfd p{fd_, short(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
      if (::poll(&p, 1, kTickMs) < 0 && errno != EINTR) throw ProcessEnded(Ended());
      if (!Flush() || !Fill()) throw ProcessEnded(Ended());
      Type type;
      std::string body;
      while (Next(type, body)) {
        wire::Reader r(body);
        if (type == Type::Annotations && request.AsRuns) {
          while (!r.AtEnd()) {
            wire::GetAnnotation(r, view);
            if (view.Level >= stack.size()) throw wire::WireError("decoder process: an annotation of no decoder");
            const std::vector<int>& rows = rowOfClass[view.Level];
            // A class number the decoder does not have is put in row 0.
            const int row = view.Class >= 0 && size_t(view.Class) < rows.size() ? rows[size_t(view.Class)] : 0;
            builders[view.Level].Add(view.Start, view.End, view.Class, row, view.Texts);
          }
        } else if (type == Type::Annotations) {
          while (!r.AtEnd()) {
            uint32_t level = 0;
            Annotation a = wire::GetAnnotation(r, level);
            if (level >= stack.size()) throw wire::WireError("decoder process: an annotation of no decoder");
            const std::vector<int>& rows = rowOfClass[level];
            a.Row = a.Class >= 0 && size_t(a.Class) < rows.size() ? rows[size_t(a.Class)] : 0;
            result.Outputs[level].Annotations.push_back(std::move(a));
          }
        } else if (type == Type::Result) {
          const uint32_t state = r.U32();
          // A state number above Cancelled is taken as a failure before it can be cast to a
          // Status.
          result.State =
              state <= uint32_t(RunResult::Status::Cancelled) ? RunResult::Status(state) : RunResult::Status::Failed;
          result.Error = r.Str();
          answered = true;
        }
      }
    }
  } catch (const ProcessEnded& e) {
    // A cancelled run reports Cancelled even if the process died meanwhile, so that the user's own
    // stop does not show up as an error.
    if (cancelled) return {RunResult::Status::Cancelled, "", {}};
    return {RunResult::Status::Failed, who + ": " + e.what() + "; decoding again", {}};
  } catch (const wire::WireError& e) {
    // After a malformed message the start of the next one is unknown, so the process is ended and
    // not used for another run.
    Kill();
    return {RunResult::Status::Failed, who + ": " + e.what(), {}};
  }
  // Holds even if the process finished before it read the Cancel: what it sent is dropped.
  if (cancelled) return {RunResult::Status::Cancelled, "", {}};
  if (result.State != RunResult::Status::Done) {
    result.Outputs.clear();
    return result;
  }
  // The builders are finished only for a run that is Done, in stack order, so Runs[i] belongs to
  // stack[i].
  for (RunBuilder& b : builders) result.Runs.push_back(b.Finish());
  return result;
}

}  // namespace zv::sigrok
