// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/srd/serve.h"

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "decoders/sigrok/srd/srd_library.h"
#include "decoders/sigrok/wire.h"

namespace zv::sigrok::srd {

namespace {

using wire::Type;

// The engine went away (or sent what no engine sends): nothing is left to
// do, and the interpreter is not finalised on the way out.
[[noreturn]] void Gone() { _exit(0); }

void Send(int fd, Type t, const std::string& body) {
  const std::string bytes = wire::Frame(t, body);
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Gone();
    at += size_t(n);
  }
}

bool ReadAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

// The next message; false when the engine closed the socket.
bool Receive(int fd, Type& t, std::string& body) {
  char head[wire::kHeader];
  if (!ReadAll(fd, head, sizeof head)) return false;
  wire::Reader r(head, sizeof head);
  t = Type(r.U32());
  const uint32_t n = r.U32();
  if (n > wire::kMaxBody) Gone();
  body.resize(n);
  return ReadAll(fd, body.data(), n);
}

class Server {
 public:
  explicit Server(int fd) : fd_(fd) {}

  int Run() {
    initError_ = Init();
    wire::Writer hello;
    hello.Str(initError_);
    Send(fd_, Type::Hello, hello.Bytes);
    Type t;
    std::string body;
    while (Receive(fd_, t, body)) {
      wire::Reader r(body);
      switch (t) {
        case Type::LoadAll: Reply(All()); break;
        case Type::Load: Reply(Some(r)); break;
        case Type::Run: RunOne(r); break;
        default: break;  // End, Cancel, Samples: a run's, already answered
      }
    }
    return 0;
  }

 private:
  const Catalogue& All() {
    if (!allLoaded_ && initError_.empty()) {
      all_ = LoadAll();
      allLoaded_ = true;
    }
    if (!initError_.empty()) all_.Error = initError_;
    return all_;
  }

  // The catalogue holding ids, loading those it lacks.
  const Catalogue& With(const std::vector<std::string>& ids) {
    if (allLoaded_) return all_;
    if (initError_.empty()) Load(ids, some_);
    some_.Error = initError_;
    return some_;
  }

  Catalogue Some(wire::Reader& r) {
    std::vector<std::string> ids(r.Count());
    for (std::string& id : ids) id = r.Str();
    const Catalogue& from = With(ids);
    Catalogue cat;
    cat.Error = from.Error;
    for (const DecoderInfo& d : from.Decoders) {
      if (std::find(ids.begin(), ids.end(), d.Id) != ids.end()) cat.Decoders.push_back(d);
    }
    return cat;
  }

  void Reply(const Catalogue& cat) {
    wire::Writer w;
    wire::PutCatalogue(w, cat);
    Send(fd_, Type::Catalogue, w.Bytes);
  }

  void Result(const RunResult& result) {
    wire::Writer w;
    w.U32(uint32_t(result.State));
    w.Str(result.Error);
    Send(fd_, Type::Result, w.Bytes);
  }

  // The engine checked the stack against its catalogue, which this
  // process's library gave: its decoders are loaded here as well.
  std::vector<CheckedSetup> Stack(const std::vector<wire::RunLevel>& levels) {
    std::vector<std::string> ids;
    ids.reserve(levels.size());
    for (const wire::RunLevel& l : levels) ids.push_back(l.Id);
    const Catalogue& cat = With(ids);
    if (!cat.Error.empty()) throw SetupError(cat.Error);
    std::vector<CheckedSetup> stack;
    for (const wire::RunLevel& l : levels) {
      const DecoderInfo* d = cat.Find(l.Id);
      if (d == nullptr) throw SetupError(l.Id + ": no such decoder (see 'zorvane-cli decoders')");
      if (!l.InitialPins.empty() && l.InitialPins.size() != d->Channels.size() + d->OptionalChannels.size())
        throw SetupError(l.Id + ": initial pin states for another number of channels");
      stack.push_back({d, l.Channels, l.Options, l.InitialPins});
    }
    if (stack.empty()) throw SetupError("no decoder given");
    return stack;
  }

  void RunOne(wire::Reader& r) {
    bool ended = false;  // the run's End or Cancel is read
    RunResult result;
    try {
      uint64_t rate = 0;
      const std::vector<wire::RunLevel> levels = wire::GetRun(r, rate);
      const std::vector<CheckedSetup> stack = Stack(levels);
      std::vector<LevelKeep> keep(levels.size());
      for (size_t k = 0; k < levels.size(); ++k) keep[k] = {levels[k].KeepAll, levels[k].Kept};
      KeepBoolsAlive();
      const Feed feed = [&](std::string& bytes, bool& cancelled) {
        Type t;
        while (true) {
          if (!Receive(fd_, t, bytes)) Gone();
          if (t == Type::Samples) return true;
          if (t == Type::End || t == Type::Cancel) break;
        }
        ended = true;
        cancelled = t == Type::Cancel;
        return false;
      };
      const Flush flush = [&](std::vector<std::pair<uint32_t, Annotation>>& annotations) {
        wire::Writer w;
        for (const auto& [level, a] : annotations) wire::PutAnnotation(w, level, a);
        Send(fd_, Type::Annotations, w.Bytes);
      };
      result = Decode(stack, rate, keep, feed, flush);
    } catch (const std::exception& e) { result = {RunResult::Status::Failed, e.what(), {}}; }
    Result(result);
    Type t;
    std::string body;
    while (!ended) {
      if (!Receive(fd_, t, body)) Gone();
      ended = t == Type::End || t == Type::Cancel;
    }
    // What the run's session and its Python objects freed goes back to the
    // system: the process waits for the next run holding only its library.
    body = std::string();
    malloc_trim(0);
  }

  int fd_;
  std::string initError_;
  bool allLoaded_ = false;
  Catalogue all_, some_;
};

}  // namespace

int Serve(int fd) { return Server(fd).Run(); }

}  // namespace zv::sigrok::srd
