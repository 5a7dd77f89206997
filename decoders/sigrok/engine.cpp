// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "decoders/sigrok/decode_process.h"

namespace zv::sigrok {

namespace {

struct Job {
  RunId Id = 0;
  RunRequest Request;
  std::function<void(RunResult)> Done;
  // Shared with Live, so a run can be cancelled while the worker holds the job itself.
  std::shared_ptr<std::atomic<bool>> Cancelled = std::make_shared<std::atomic<bool>>(false);
  std::function<void()> Task;  // set: work of the engine's own, not a run
};

}  // namespace

struct Engine::Worker {
  std::mutex Mutex;
  std::condition_variable Wake;
  std::deque<Job> Queue;
  // Cancel flags of queued and running jobs.
  std::map<RunId, std::shared_ptr<std::atomic<bool>>> Live;
  RunId Next = 1;
  bool Stopping = false;
  bool AllQueued = false;  // the loading of every decoder is queued or done

  std::promise<void> LoadedPromise;
  std::shared_future<void> Loaded = LoadedPromise.get_future().share();
  Catalogue Cat;  // written by the worker before Loaded is ready, read-only after

  // The worker's own: whether Cat is loaded, the decoders described one by
  // one before that, and the decode process.
  bool AllLoaded = false;
  Catalogue Some;
  std::unique_ptr<DecodeProcess> Proc;
  std::atomic<bool> StopFlag{false};  // ends the process's waits at exit
  // Declared last: the thread starts during construction, and Main uses the members above.
  std::thread Thread;

  // A process serves this many runs, then the next takes over (the
  // library's memory grows a little with every run).
  static constexpr int kRunsPerProcess = 1000;

  Worker() : Thread([this] { Main(); }) {}

  void Main() {
    while (true) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(Mutex);
        Wake.wait(lock, [&] { return Stopping || !Queue.empty(); });
        if (Queue.empty()) break;
        job = std::move(Queue.front());
        Queue.pop_front();
      }
      if (job.Task) {
        job.Task();
        continue;
      }
      RunResult r = Run(job);
      {
        std::lock_guard<std::mutex> lock(Mutex);
        Live.erase(job.Id);
      }
      if (job.Done) job.Done(std::move(r));
    }
    Proc.reset();
  }

  // The decode process, started when there is none (or the last one ended
  // or has served its runs); null with error set when it cannot start or
  // its library did not.
  DecodeProcess* Process(std::string& error) {
    if (Proc && (!Proc->Alive() || Proc->Runs() >= kRunsPerProcess)) Proc.reset();
    if (!Proc) {
      try {
        Proc = std::make_unique<DecodeProcess>(StopFlag);
      } catch (const ProcessEnded& e) {
        error = std::string("sigrok decoders: ") + e.what();
        return nullptr;
      }
    }
    error = Proc->InitError();
    return error.empty() ? Proc.get() : nullptr;
  }

  // Queues job; a run gets its id (0 for a task).
  RunId Push(Job job) {
    RunId id = 0;
    {
      std::lock_guard<std::mutex> lock(Mutex);
      if (!job.Task) {
        id = job.Id = Next++;
        // Registered under the same lock as the queueing, so the id can be cancelled as soon as
        // the caller has it.
        Live[job.Id] = job.Cancelled;
      }
      Queue.push_back(std::move(job));
    }
    Wake.notify_one();
    return id;
  }

  void QueueLoadAll() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      if (AllQueued) return;
      AllQueued = true;
    }
    Job job;
    job.Task = [this] {
      // A second process when the first ends while loading.
      for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        DecodeProcess* p = Process(error);
        Cat = {};
        Cat.Error = error;
        if (p == nullptr) continue;
        try {
          Cat = p->LoadAll();
          break;
        } catch (const ProcessEnded& e) { Cat.Error = std::string("sigrok decoders: ") + e.what(); }
      }
      AllLoaded = true;
      LoadedPromise.set_value();
    };
    Push(std::move(job));
  }

  // On the worker: the catalogue that holds ids, loading them when needed.
  const Catalogue& With(const std::vector<std::string>& ids) {
    if (AllLoaded) return Cat;
    std::vector<std::string> missing;
    for (const std::string& id : ids) {
      if (Some.Find(id) == nullptr) missing.push_back(id);
    }
    Some.Error.clear();
    if (missing.empty()) return Some;
    DecodeProcess* p = Process(Some.Error);
    if (p == nullptr) return Some;
    try {
      Catalogue got = p->Load(missing);
      Some.Error = got.Error;
      for (DecoderInfo& d : got.Decoders) {
        if (Some.Find(d.Id) != nullptr) continue;
        const auto at = std::upper_bound(Some.Decoders.begin(), Some.Decoders.end(), d,
                                         [](const DecoderInfo& a, const DecoderInfo& b) { return a.Id < b.Id; });
        Some.Decoders.insert(at, std::move(d));
      }
    } catch (const ProcessEnded& e) { Some.Error = std::string("sigrok decoders: ") + e.what(); }
    return Some;
  }

  RunResult Run(const Job& job) {
    if (job.Cancelled->load()) return {RunResult::Status::Cancelled, "", {}};
    std::vector<std::string> ids;
    ids.reserve(job.Request.Stack.size());
    for (const DecoderSetup& s : job.Request.Stack) ids.push_back(s.Id);
    std::vector<CheckedSetup> stack;
    try {
      stack = CheckStack(With(ids), job.Request.Stack);
    } catch (const SetupError& e) { return {RunResult::Status::Failed, e.what(), {}}; }
    if (!job.Request.Samples) return {RunResult::Status::Failed, stack.front().Info->Id + ": no samples", {}};
    std::string error;
    DecodeProcess* p = Process(error);
    if (p == nullptr) return {RunResult::Status::Failed, error, {}};
    return p->Run(stack, job.Request, *job.Cancelled);
  }
};

Engine& Engine::Shared(Load load) {
  static Engine engine;
  if (load == Load::All) engine.w_->QueueLoadAll();
  return engine;
}

Engine::Engine() : w_(std::make_unique<Worker>()) {}

Engine::~Engine() {
  {
    std::lock_guard<std::mutex> lock(w_->Mutex);
    w_->Stopping = true;
    w_->StopFlag.store(true);
    for (auto& [id, flag] : w_->Live) flag->store(true);
  }
  w_->Wake.notify_all();
  w_->Thread.join();
}

const Catalogue& Engine::Decoders() {
  w_->QueueLoadAll();
  w_->Loaded.wait();
  return w_->Cat;
}

Catalogue Engine::Decoders(const std::vector<std::string>& ids) {
  std::promise<Catalogue> promise;
  Job job;
  // The task uses the caller's ids and a local promise by reference, so this function has to block
  // until it has run. On the worker thread itself that wait would never end.
  job.Task = [this, &ids, &promise] {
    const Catalogue& from = w_->With(ids);
    Catalogue cat;
    cat.Error = from.Error;
    for (const DecoderInfo& d : from.Decoders) {
      if (std::find(ids.begin(), ids.end(), d.Id) != ids.end()) cat.Decoders.push_back(d);
    }
    promise.set_value(std::move(cat));
  };
  std::future<Catalogue> f = promise.get_future();
  w_->Push(std::move(job));
  return f.get();
}

const Catalogue* Engine::LoadedDecoders() {
  w_->QueueLoadAll();
  return w_->Loaded.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? &w_->Cat : nullptr;
}

RunId Engine::Start(RunRequest request, std::function<void(RunResult)> done) {
  Job job;
  job.Request = std::move(request);
  job.Done = std::move(done);
  return w_->Push(std::move(job));
}

std::future<RunResult> Engine::Start(RunRequest request) {
  auto promise = std::make_shared<std::promise<RunResult>>();
  std::future<RunResult> f = promise->get_future();
  // std::function needs a copyable callable and a promise can only be moved, hence the shared_ptr.
  Start(std::move(request), [promise](RunResult r) { promise->set_value(std::move(r)); });
  return f;
}

void Engine::Cancel(RunId id) {
  std::lock_guard<std::mutex> lock(w_->Mutex);
  const auto it = w_->Live.find(id);
  if (it != w_->Live.end()) it->second->store(true);
}

}  // namespace zv::sigrok
