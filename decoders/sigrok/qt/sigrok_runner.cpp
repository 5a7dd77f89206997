// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/qt/sigrok_runner.h"

#include <malloc.h>

#include <mutex>

#include "decoders/annotations.h"

namespace zv {

// What the worker's callbacks reach: the runner while it lives. The lock
// orders a callback's emit against the runner's destruction.
struct SigrokRunner::Mailbox {
  std::mutex Mutex;
  SigrokRunner* Target = nullptr;
};

SigrokRunner::SigrokRunner(QObject* parent) : QObject(parent), mailbox_(std::make_shared<Mailbox>()) {
  setObjectName("SigrokRunner");
  mailbox_->Target = this;
  connect(this, &SigrokRunner::Finished, this, &SigrokRunner::Take, Qt::QueuedConnection);
  // The engine sends no signal when its catalogue is ready, so the timer asks every 20 ms.
  loadPoll_.setInterval(20);
  connect(&loadPoll_, &QTimer::timeout, this, [this] {
    if (sigrok::Engine::Shared().LoadedDecoders() == nullptr) return;
    loadPoll_.stop();
    emit Loaded();
  });
}

SigrokRunner::~SigrokRunner() {
  {
    // Waits for a callback that is emitting; later ones find Target null.
    std::lock_guard<std::mutex> lock(mailbox_->Mutex);
    mailbox_->Target = nullptr;
  }
  for (const auto& [id, run] : runs_) sigrok::Engine::Shared().Cancel(run.first);
}

const sigrok::Catalogue* SigrokRunner::Decoders() {
  const sigrok::Catalogue* cat = sigrok::Engine::Shared().LoadedDecoders();
  // Starting an active timer again would restart its interval, so frequent calls could keep it
  // from firing.
  if (cat == nullptr && !loadPoll_.isActive()) loadPoll_.start();
  return cat;
}

uint64_t SigrokRunner::Start(sigrok::RunRequest request, Done done) {
  Decoders();
  const uint64_t id = next_++;
  std::shared_ptr<Mailbox> box = mailbox_;
  // The runs are built as the annotations come, on the worker.
  request.AsRuns = true;
  const sigrok::RunId engineId = sigrok::Engine::Shared().Start(std::move(request), [box, id](sigrok::RunResult r) {
    auto result = std::make_shared<Result>();
    if (r.State == sigrok::RunResult::Status::Done) {
      result->Runs.assign(r.Runs.begin(), r.Runs.end());
      r.Runs.clear();
    }
    result->Run = std::move(r);
    std::lock_guard<std::mutex> lock(box->Mutex);
    if (box->Target) emit box->Target->Finished(id, result);
  });
  runs_[id] = {engineId, std::move(done)};
  if (runs_.size() == 1) emit Busy(true);
  return id;
}

void SigrokRunner::Cancel(uint64_t id) {
  const auto it = runs_.find(id);
  if (it == runs_.end()) return;
  sigrok::Engine::Shared().Cancel(it->second.first);
  runs_.erase(it);
  if (runs_.empty()) emit Busy(false);
}

void SigrokRunner::Take(quint64 id, const std::shared_ptr<const Result>& result) {
  const auto it = runs_.find(id);
  if (it == runs_.end()) return;  // cancelled meanwhile
  Done done = std::move(it->second.second);
  runs_.erase(it);
  if (runs_.empty()) emit Busy(false);
  if (result->Run.State != sigrok::RunResult::Status::Cancelled && done) done(*result);
  // The run's result is stored (and the run it replaced freed): what the
  // decode's transient buffers held goes back to the system, not kept as
  // free heap for the life of the window.
  malloc_trim(0);
}

}  // namespace zv
