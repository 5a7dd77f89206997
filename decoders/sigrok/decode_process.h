// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The engine's end of a decode process (zorvane-decode, see wire.h): starts
// it, asks it for catalogues and runs, and tells what became of it. A
// process that dies, or is killed because a run would not stop, is not used
// again; the engine starts another.
#include <sys/types.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoders/sigrok/catalogue.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/setup.h"
#include "decoders/sigrok/wire.h"

namespace zv::sigrok {

// The process could not be started, or ended: what happened, e.g. "the
// decoder process ended (SIGABRT)".
class ProcessEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DecodeProcess {
 public:
  // The program: $ZORVANE_DECODE, else zorvane-decode beside the running
  // program (or one folder up, for the build's tests and tools).
  static std::string Program();

  // Starts it and waits for its library to start. stop, once set, ends any
  // wait (the process is killed). Throws ProcessEnded.
  explicit DecodeProcess(const std::atomic<bool>& stop);
  ~DecodeProcess();  // kills it
  DecodeProcess(const DecodeProcess&) = delete;
  DecodeProcess& operator=(const DecodeProcess&) = delete;

  // Why the library did not start in it, or "".
  const std::string& InitError() const { return initError_; }
  // False once it has ended (also while no run was going: it is reaped).
  bool Alive();
  // Runs made in it.
  int Runs() const { return runs_; }
  pid_t Pid() const { return pid_; }

  // Throw ProcessEnded.
  Catalogue LoadAll();
  Catalogue Load(const std::vector<std::string>& ids);

  // A run of stack (checked against a catalogue this process's library gave)
  // over request's samples. Cancel set: the run is asked to stop and killed
  // when it has not within the grace period. The process's end becomes a
  // Failed result naming the bottom decoder.
  RunResult Run(const std::vector<CheckedSetup>& stack, const RunRequest& request, const std::atomic<bool>& cancel);

  // How long a cancelled run may take to stop before its process is killed.
  static constexpr int kGraceMs = 250;

 private:
  void Kill();
  // Reaps the process after its socket ended; what became of it.
  std::string Ended();
  // Writes what it can of out_ without waiting; false when the socket ended.
  bool Flush();
  // Reads what there is; false when the socket ended.
  bool Fill();
  // Takes the next whole message from in_.
  bool Next(wire::Type& type, std::string& body);
  // Sends a request and waits for its one reply of type want.
  std::string Ask(wire::Type type, const std::string& body, wire::Type want);

  const std::atomic<bool>& stop_;
  pid_t pid_ = -1;
  int fd_ = -1;
  int runs_ = 0;
  std::string initError_;
  std::string out_, in_;
};

}  // namespace zv::sigrok
