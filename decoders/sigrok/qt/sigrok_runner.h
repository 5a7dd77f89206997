// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's road to sigrok's decoders: runs are queued to the engine's
// worker thread and their results come back on the window's thread through
// a queued signal; the window's thread never waits for the worker (the
// decoders load on it at first use, the catalogue is there when Loaded
// fires). Runs still going when the runner goes are cancelled and their
// results dropped.
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "decoders/annotations.h"
#include "decoders/sigrok/engine.h"

namespace zv {

class SigrokRunner : public QObject {
  Q_OBJECT
 public:
  explicit SigrokRunner(QObject* parent = nullptr);
  ~SigrokRunner() override;

  // The decoders, null until the worker has loaded them (the first call
  // starts the worker; Loaded follows).
  const sigrok::Catalogue* Decoders();

  // A finished run: the engine's result and, when it is done, an
  // annotation run per decoder of the stack (made on the worker, so a
  // large result costs the window's thread nothing).
  struct Result {
    sigrok::RunResult Run;
    std::vector<std::shared_ptr<const AnnotationRun>> Runs;
  };
  using Done = std::function<void(const Result&)>;
  // Queues a run; done is called on this thread unless the run is
  // cancelled first. Returns its id (never 0).
  uint64_t Start(sigrok::RunRequest request, Done done);
  void Cancel(uint64_t id);
  // Runs queued or going.
  size_t Running() const { return runs_.size(); }

 signals:
  void Loaded();
  // Running() changed.
  void Busy(bool running);
  // From the worker thread, queued to this thread.
  void Finished(quint64 id, std::shared_ptr<const SigrokRunner::Result> result);

 private:
  struct Mailbox;
  void Take(quint64 id, const std::shared_ptr<const Result>& result);

  std::shared_ptr<Mailbox> mailbox_;
  std::map<uint64_t, std::pair<sigrok::RunId, Done>> runs_;
  uint64_t next_ = 1;
  QTimer loadPoll_;
};

}  // namespace zv
