/*
 * Feeds one worker thread from a queue of decoder runs and internal tasks. Callers push under the
 * mutex; the worker takes jobs in order, checks a run's stack against the catalogue, decodes it
 * and hands the result to the callback. One queued task loads the full catalogue and publishes it
 * through a shared future; before that, a run loads just the decoders it names. Destruction flags
 * the live runs as cancelled, lets the queue drain and joins the thread.
 */
#include "decoders/sigrok/engine.h"

#include <algorithm>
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

  // The worker's own: why the library did not start, whether Cat is loaded,
  // and the decoders loaded one by one before that.
  std::string InitError;
  bool AllLoaded = false;
  Catalogue Some;
  // Declared last: the thread starts during construction, and Main uses the members above.
  std::thread Thread;

  Worker() : Thread([this] { Main(); }) {}

  void Main() {
    InitError = srd::Init();
    // Runs made before the full load are checked against Some, so they fail with this message if
    // the library did not start.
    Some.Error = InitError;
    while (true) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(Mutex);
        Wake.wait(lock, [&] { return Stopping || !Queue.empty(); });
        // Empty here means stopping; jobs still queued at that point are worked off first, so
        // their callbacks are called too.
        if (Queue.empty()) break;
        job = std::move(Queue.front());
        Queue.pop_front();
      }
      if (job.Task) {
        job.Task();
        continue;
      }
      // Runs without the lock held, so other threads can queue and cancel during a decode.
      RunResult r = Run(job);
      {
        std::lock_guard<std::mutex> lock(Mutex);
        Live.erase(job.Id);
      }
      if (job.Done) job.Done(std::move(r));
    }
    if (InitError.empty()) srd::Exit();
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
      // A second load task would set LoadedPromise twice, which throws.
      if (AllQueued) return;
      AllQueued = true;
    }
    Job job;
    job.Task = [this] {
      if (InitError.empty()) {
        Cat = srd::LoadAll();
      } else {
        Cat.Error = InitError;
      }
      AllLoaded = true;
      // Set after Cat is complete: a thread that finds the future ready also sees the whole
      // catalogue.
      LoadedPromise.set_value();
    };
    Push(std::move(job));
  }

  // On the worker: the catalogue that holds ids, loading them when needed.
  const Catalogue& With(const std::vector<std::string>& ids) {
    if (AllLoaded) return Cat;
    if (InitError.empty()) srd::Load(ids, Some);
    return Some;
  }

  RunResult Run(const Job& job) {
    // A run cancelled while it waited in the queue ends here without a library call.
    if (job.Cancelled->load()) return {RunResult::Status::Cancelled, "", {}};
    std::vector<std::string> ids;
    ids.reserve(job.Request.Stack.size());
    for (const DecoderSetup& s : job.Request.Stack) ids.push_back(s.Id);
    std::vector<CheckedSetup> stack;
    // An exception leaving the thread function would end the process, so a setup error becomes a
    // Failed result.
    try {
      stack = CheckStack(With(ids), job.Request.Stack);
    } catch (const SetupError& e) { return {RunResult::Status::Failed, e.what(), {}}; }
    // CheckStack throws on an empty stack, so front() exists here.
    if (!job.Request.Samples) return {RunResult::Status::Failed, stack.front().Info->Id + ": no samples", {}};
    return srd::Decode(stack, job.Request, *job.Cancelled);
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
    // Queued runs then end as Cancelled without decoding, which keeps the join below short.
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
