// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// libsigrokdecode's protocol decoders over our 16-bit sample words.
//
// libsigrokdecode 0.5.3 is not safe for free use from several threads
// (sessions made or destroyed while another decodes crash), all its decoders
// share one Python interpreter, and a decoder can abort that interpreter or
// loop inside a chunk. So the library runs in a decode process of its own
// (zorvane-decode, one thread making every call; decode_process.h), which one
// worker thread of the engine starts on demand, asks for the decoders (every
// one once, or only those a run names) and hands the runs to. Callers only
// queue runs and receive finished results (on the worker thread through a
// callback, or through a future); a run can be cancelled: it stops between
// chunks of samples, or its process is killed when it does not stop soon.
// A process that ends fails its run with a message naming the decoder; the
// next run starts another.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "decoders/sigrok/catalogue.h"
#include "decoders/sigrok/setup.h"
#include "model/sample_store.h"

namespace zv {
class AnnotationRun;
}

namespace zv::sigrok {

struct RunRequest {
  std::vector<DecoderSetup> Stack;             // bottom decoder first
  std::shared_ptr<const SampleStore> Samples;  // bit i of a word = channel i+1
  uint64_t SampleRateHz = 0;                   // 0: external clock, the rate is unknown
  size_t ChunkSamples = 65536;                 // samples per call into the library
  uint64_t SampleCount = 0;                    // the first words decoded; 0: every word
  // What the caller will show. Every other annotation is dropped in the
  // decode process as the decoder gives it, never sent or kept.
  // KeepClasses[level][class]: the classes kept of each stack level (a class
  // past a level's end is dropped); empty: every class of every level.
  std::vector<std::vector<bool>> KeepClasses = {};
  // HiddenRows[level][row]: rows (of DisplayRows) dropped as well; a level or
  // row past the end is shown.
  std::vector<std::vector<bool>> HiddenRows = {};
  // The result as the annotation model holds it (RunResult::Runs, built as
  // the annotations come) instead of the decoders' own lists (Outputs).
  bool AsRuns = false;
};

struct Annotation {
  uint64_t Start = 0;              // first sample
  uint64_t End = 0;                // the sample after the last one, as sigrok counts
  int Class = 0;                   // index into the decoder's classes
  int Row = 0;                     // index into DisplayRows(decoder)
  std::vector<std::string> Texts;  // longest first
};

// The annotations of one decoder of the stack, in the order it gave them.
struct DecoderOutput {
  std::string DecoderId;
  std::vector<Annotation> Annotations;
};

struct RunResult {
  enum class Status { Done, Failed, Cancelled };
  Status State = Status::Done;
  std::string Error;                   // Failed: names the decoder and what went wrong
  std::vector<DecoderOutput> Outputs;  // one per decoder of the stack (Done only, not AsRuns)
  // AsRuns: one finished run per decoder of the stack (Done only), as
  // ToAnnotationRun makes it.
  std::vector<std::shared_ptr<AnnotationRun>> Runs = {};
};

using RunId = uint64_t;

class Engine {
 public:
  // Load::All: every decoder is loaded as the worker starts. Load::AsNeeded:
  // only those that runs and Decoders(ids) name, the rest once Decoders() or
  // LoadedDecoders() is asked for; one stack starts in a fraction of the time.
  enum class Load { All, AsNeeded };

  // The process's engine; the worker starts at the first call.
  static Engine& Shared(Load load = Load::All);

  // The decoders; waits for the worker to have loaded them all. Error is set
  // when the library could not be initialised.
  const Catalogue& Decoders();
  // A copy of the catalogue with only the decoders of ids (those the library
  // has; others are left out), loading just those unless all are. Waits for
  // the worker.
  Catalogue Decoders(const std::vector<std::string>& ids);
  // The decoders when the worker has loaded them, else null at once (for a
  // caller that must not wait, the window's thread).
  const Catalogue* LoadedDecoders();

  // Queues a run. done is called once on the worker thread with the result,
  // also for a run cancelled before it began.
  RunId Start(RunRequest request, std::function<void(RunResult)> done);
  std::future<RunResult> Start(RunRequest request);
  // Cancels a queued or running run; no effect on a finished one.
  void Cancel(RunId id);

  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  Engine();
  struct Worker;
  std::unique_ptr<Worker> w_;
};

}  // namespace zv::sigrok
