#include "decoders/sigrok/engine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "decoders/sigrok/srd_library.h"

namespace zv::sigrok {

namespace {

struct Job {
  RunId Id = 0;
  RunRequest Request;
  std::function<void(RunResult)> Done;
  std::shared_ptr<std::atomic<bool>> Cancelled = std::make_shared<std::atomic<bool>>(false);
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

  std::promise<void> LoadedPromise;
  std::shared_future<void> Loaded = LoadedPromise.get_future().share();
  Catalogue Cat;  // written by the worker before Loaded is ready, read-only after
  std::thread Thread;

  Worker() : Thread([this] { Main(); }) {}

  void Main() {
    Cat = srd::Init();
    LoadedPromise.set_value();
    while (true) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(Mutex);
        Wake.wait(lock, [&] { return Stopping || !Queue.empty(); });
        if (Queue.empty()) break;
        job = std::move(Queue.front());
        Queue.pop_front();
      }
      RunResult r = Run(job);
      {
        std::lock_guard<std::mutex> lock(Mutex);
        Live.erase(job.Id);
      }
      if (job.Done) job.Done(std::move(r));
    }
    if (Cat.Error.empty()) srd::Exit();
  }

  RunResult Run(const Job& job) {
    if (job.Cancelled->load()) return {RunResult::Status::Cancelled, "", {}};
    std::vector<CheckedSetup> stack;
    try {
      stack = CheckStack(Cat, job.Request.Stack);
    } catch (const SetupError& e) { return {RunResult::Status::Failed, e.what(), {}}; }
    if (!job.Request.Samples) return {RunResult::Status::Failed, stack.front().Info->Id + ": no samples", {}};
    return srd::Decode(stack, job.Request, *job.Cancelled);
  }
};

Engine& Engine::Shared() {
  static Engine engine;
  return engine;
}

Engine::Engine() : w_(std::make_unique<Worker>()) {}

Engine::~Engine() {
  {
    std::lock_guard<std::mutex> lock(w_->Mutex);
    w_->Stopping = true;
    for (auto& [id, flag] : w_->Live) flag->store(true);
  }
  w_->Wake.notify_all();
  w_->Thread.join();
}

const Catalogue& Engine::Decoders() {
  w_->Loaded.wait();
  return w_->Cat;
}

const Catalogue* Engine::LoadedDecoders() {
  return w_->Loaded.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? &w_->Cat : nullptr;
}

RunId Engine::Start(RunRequest request, std::function<void(RunResult)> done) {
  Job job;
  job.Request = std::move(request);
  job.Done = std::move(done);
  RunId id = 0;
  {
    std::lock_guard<std::mutex> lock(w_->Mutex);
    id = job.Id = w_->Next++;
    w_->Live[job.Id] = job.Cancelled;
    w_->Queue.push_back(std::move(job));
  }
  w_->Wake.notify_one();
  return id;
}

std::future<RunResult> Engine::Start(RunRequest request) {
  auto promise = std::make_shared<std::promise<RunResult>>();
  std::future<RunResult> f = promise->get_future();
  Start(std::move(request), [promise](RunResult r) { promise->set_value(std::move(r)); });
  return f;
}

void Engine::Cancel(RunId id) {
  std::lock_guard<std::mutex> lock(w_->Mutex);
  const auto it = w_->Live.find(id);
  if (it != w_->Live.end()) it->second->store(true);
}

}  // namespace zv::sigrok
